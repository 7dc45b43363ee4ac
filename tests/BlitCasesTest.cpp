// The table of blits that the browser's blit is held to as well
// (tests/blit_cases.txt), held against SDL 1.2's own blit: the ground truth
// of the box a sprite's blit gives.

#include <fstream>

#include <gtest/gtest.h>

#include "BlitCases.h"

namespace {

std::string shown(const blitcases::Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," +
           std::to_string(r.h);
}

TEST(BlitCasesTest, SdlBlitGivesEveryBoxOfTheTable) {
    std::string error;
    const auto cases = blitcases::read(OSTRAVEL_TESTS_DIR "/blit_cases.txt", error);
    // A table that cannot be read comes back empty. Without this stop the loop below would check
    // nothing and the test would pass.
    ASSERT_FALSE(cases.empty()) << error;
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0);
    SDL_Surface* screen = SDL_SetVideoMode(1024, 768, 32, SDL_SWSURFACE);
    ASSERT_NE(screen, nullptr);
    for (const blitcases::Case& blit : cases) {
        SCOPED_TRACE(blit.name);
        const blitcases::Outcome outcome = blitcases::run(screen, blit);
        EXPECT_EQ(outcome.result, 0);
        EXPECT_EQ(shown(outcome.box), shown(blit.box));
        // An empty box has no first drawn pixel, so the starting point in the picture is compared
        // only when the box has an area. The reader holds the table to the same rule: a drawn box
        // needs from= and an empty one must not have it.
        if (blit.box.w > 0 && blit.box.h > 0) {
            EXPECT_EQ(outcome.fromX, blit.fromX);
            EXPECT_EQ(outcome.fromY, blit.fromY);
        }
        EXPECT_EQ(outcome.pixels, "");
    }
    SDL_Quit();
}

TEST(BlitCasesTest, ReaderRefusesALineItCannotRead) {
    const std::string file = testing::TempDir() + "blit_cases_bad.txt";
    for (const char* line :
         {"no-box picture=40x40 at=1,2", "drawn-without-from picture=4x4 at=0,0 box=0,0,4,4",
          "from-but-empty picture=4x4 at=9,9 box=9,9,0,0 from=0,0",
          "short picture=40 at=0,0 box=0,0,0,0", "unknown picture=4x4 at=0,0 box=0,0,0,0 size=3"}) {
        SCOPED_TRACE(line);
        {
            std::ofstream out(file);
            // The comment, the blank line and the good case put the bad line fourth, which is the
            // 4 the error must name. The good case before it must not be returned either.
            out << "# a comment\n\nfine picture=4x4 at=0,0 box=0,0,4,4 from=0,0\n" << line << "\n";
        }
        std::string error;
        EXPECT_TRUE(blitcases::read(file, error).empty());
        EXPECT_NE(error.find(":4: cannot read: "), std::string::npos) << error;
    }
}

}  // namespace
