#include <cstdlib>
#include <string>
#include <vector>

#include "SDL.h"
#include "common/RandomDraws.h"
#include "engine/Engine.h"
#include "support/TestSupport.h"

using namespace testsupport;

// The game's sequence is the one glibc's rand() gives: the C library is the
// reference here, and only here.
TEST(RandomDrawsTest, GivesTheCLibrarySequenceForEverySeed) {
    struct Case {
        unsigned seed;
        int count;
    };
    // Seed 1 is the sequence of a run that never seeds; 0 counts as 1; the
    // largest seed wraps in the table's first cell.
    const Case cases[] = {
        {1, 1000000}, {0, 10000}, {7, 10000}, {2147483647u, 10000}, {4294967295u, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        srand(c.seed);
        RandomDraws draws(c.seed);
        for (int i = 0; i < c.count; ++i) {
            const int expected = rand();
            ASSERT_EQ(draws.next(), expected) << "draw " << i;
        }
    }
    srand(1);
}

TEST(RandomDrawsTest, UnseededStartsAtTheFirstNumberOfAnUnseededRun) {
    RandomDraws draws;
    EXPECT_EQ(draws.next(), 1804289383);
    EXPECT_EQ(draws.next(), 846930886);
    EXPECT_EQ(draws.next(), 1681692777);
}

namespace {

// What a frame drew: every pixel of the screen, folded into one number.
std::uint64_t screenPrint(SDL_Surface* screen) {
    std::uint64_t hash = 1469598103934665603ull;
    SDL_LockSurface(screen);
    const auto* pixels = static_cast<const std::uint8_t*>(screen->pixels);
    for (int y = 0; y < screen->h; ++y) {
        const std::uint8_t* row = pixels + y * screen->pitch;
        for (int x = 0; x < screen->w * screen->format->BytesPerPixel; ++x) {
            hash = (hash ^ row[x]) * 1099511628211ull;
        }
    }
    SDL_UnlockSurface(screen);
    return hash;
}

}  // namespace

class RandomDrawsGameTest : public GameTest {
  protected:
    // Six bad guys and a person in the first area, the player standing
    // still: what each frame drew and printed, with the C library's
    // generator drawn from (or not) before the start and between frames.
    std::vector<std::string> play(bool othersDraw, unsigned seed = 1) {
        writeAllBitmaps();
        writeEmptyWorld();
        writeLevelFile(0, 0, LevelFile::Data, "6 1 0\n");
        writeLevelFile(0, 0, LevelFile::Npc, "700 400 Welcome\n");
        srand(1);
        if (othersDraw) {
            for (int i = 0; i < 24; ++i) {
                rand();
            }
        }
        Engine& e = startEngine(RandomDraws(seed));
        EXPECT_FALSE(e.error);
        std::vector<std::string> frames;
        for (int frame = 0; frame < 60; ++frame) {
            runFrames(1);
            if (othersDraw) {
                rand();
            }
            frames.push_back(console() + std::to_string(screenPrint(e.screen)));
        }
        return frames;
    }
};

TEST_F(RandomDrawsGameTest, DrawsFromTheCLibraryElsewhereLeaveTheGameAlone) {
    const std::vector<std::string> alone = play(false);
    TearDown();
    SetUp();
    const std::vector<std::string> disturbed = play(true);
    ASSERT_EQ(alone.size(), disturbed.size());
    for (std::size_t frame = 0; frame < alone.size(); ++frame) {
        ASSERT_EQ(alone[frame], disturbed[frame]) << "frame " << frame;
    }
    // The frames tell sequences apart: another seed plays another game.
    TearDown();
    SetUp();
    EXPECT_NE(play(false, 2), alone);
    srand(1);
}
