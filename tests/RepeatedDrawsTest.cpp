/*
 * Checks that leaving out repeated draws changes neither the screen nor the sprites' boxes. Each
 * of thirty random scenes is drawn twice from a black screen: first with plain SDL_UpperBlit
 * calls, whose pixels and boxes become the expected result, then with drawLeavingOutRepeats. The
 * box sizes are spoilt between the two passes, so the second has to write them itself. Counting
 * the neighbours that repeatsDraw accepts shows that the scenes really contain something to leave
 * out.
 */
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SpriteScene.h"
#include "engine/RepeatedDraws.h"

using namespace testsupport;

namespace {

// Copies pitch times h bytes, so the result outlasts the next fill of the screen, and any padding
// at the end of a row is compared too.
std::vector<Uint8> pixelsOf(SDL_Surface* screen) {
    const auto* pixels = static_cast<const Uint8*>(screen->pixels);
    return std::vector<Uint8>(pixels, pixels + screen->pitch * screen->h);
}

}  // namespace

class RepeatedDrawsTest : public SpriteScene {
  protected:
    // Sprites piled on and next to each other, in the same picture or
    // another, over the screen's edges and the 64-pixel words of a screen
    // row, in pictures with and without holes, narrow and wide.
    std::vector<std::unique_ptr<Sprite>> scene(unsigned seed) {
        // The same seed builds the same scene again in the same build, so the scene number in a
        // failure message is enough to repeat it.
        std::mt19937 random(seed);
        // Adds 0 to 3 to the chosen base: 62 gives 62 to 65, on both sides of a word's edge, and
        // 1020 gives 1020 to 1023, the last columns of the screen.
        auto pick = [&](const std::vector<int>& from) {
            return from[random() % from.size()] + static_cast<int>(random() % 4);
        };
        const std::vector<int> columns = {0,   1,   60,  62,   63,   64,  127,
                                          500, 955, 990, 1003, 1020, 1100};
        const std::vector<int> rows = {0, 1, 300, 740, 750, 760, 765, 800};
        std::vector<std::unique_ptr<Sprite>> sprites;
        for (int k = 0; k < 250; ++k) {
            SDL_Surface* image = nullptr;
            // The widths matter for the words of a row: 64 fits one word only when it starts at
            // its edge, 65 always reaches into a second, and 130 touches at least three.
            switch (random() % 9) {
                case 0:
                    image = holedPicture(20, 20, art::badGuy, 3);
                    break;
                case 1:
                    // The same size as the one above, other pixels.
                    image = holedPicture(20, 20, art::badGuyDead, 4);
                    break;
                case 2:
                    image = holedPicture(16, 16, art::health, 0);
                    break;
                case 3:
                    image = holedPicture(70, 30, art::npc, 5);
                    break;
                case 4:
                    image = holedPicture(64, 10, art::player, 0);
                    break;
                case 5:
                    image = holedPicture(65, 12, art::key, 0, 1);
                    break;
                case 6:
                    image = holedPicture(130, 8, art::weapon, 7);
                    break;
                case 7:
                    image = holedPicture(10, 10, art::test, 1);
                    break;
                default:
                    image = holedPicture(3, 5, art::badGuyDead, 0);
                    break;
            }
            auto sprite = std::make_unique<Sprite>();
            // Every third one right on the one before it.
            const bool onTop = !sprites.empty() && random() % 3 == 0;
            sprite->setSurface(image, onTop ? sprites.back()->x : pick(columns),
                               onTop ? sprites.back()->y : pick(rows));
            sprites.push_back(std::move(sprite));
        }
        // One without a picture or a box: its blit fails and draws nothing.
        sprites.insert(sprites.begin() + 100, std::make_unique<Sprite>());
        return sprites;
    }
};

TEST_F(RepeatedDrawsTest, LeavesOutOnlyRepeatedDrawsAndWritesEveryBoxAsTheBlitWould) {
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);
    int leftOut = 0;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::vector<std::unique_ptr<Sprite>> sprites = scene(seed);
        // Borrowed pointers in drawing order; sprites keeps the ownership and must live as long as
        // they are used.
        std::vector<Sprite*> order;
        for (auto& sprite : sprites) {
            order.push_back(sprite.get());
        }

        SDL_FillRect(screen, nullptr, black);
        for (Sprite* sprite : order) {
            SDL_UpperBlit(sprite->getImage(), nullptr, screen, sprite->getBox());
        }
        const std::vector<Uint8> expected = pixelsOf(screen);
        std::vector<SDL_Rect> boxes;
        for (Sprite* sprite : order) {
            if (sprite->getBox() != nullptr) {
                boxes.push_back(*sprite->getBox());
                // The blit sets the size whatever was there before.
                sprite->getBox()->w = 7;
                sprite->getBox()->h = 9;
            }
        }

        // Comparing k + 1 with the size keeps order[k + 1] in range and, unlike size - 1, cannot
        // wrap around for an empty list.
        for (std::size_t k = 0; k + 1 < order.size(); ++k) {
            leftOut += repeatsDraw(*order[k], *order[k + 1], screen) ? 1 : 0;
        }
        // Without this fill the first pass would still be on the screen, and a draw wrongly left
        // out would go unnoticed.
        SDL_FillRect(screen, nullptr, black);
        drawLeavingOutRepeats(order, screen);
        ASSERT_TRUE(pixelsOf(screen) == expected) << "scene " << seed;
        // boxes has no entry for a sprite without a box, so it needs its own index, moved on only
        // when a box is compared.
        std::size_t next = 0;
        for (Sprite* sprite : order) {
            if (sprite->getBox() != nullptr) {
                const SDL_Rect& box = *sprite->getBox();
                const SDL_Rect& blitted = boxes[next++];
                ASSERT_EQ(box.x, blitted.x) << "scene " << seed << " sprite at " << sprite->x;
                ASSERT_EQ(box.y, blitted.y) << "scene " << seed << " sprite at " << sprite->x;
                ASSERT_EQ(box.w, blitted.w) << "scene " << seed << " sprite at " << sprite->x;
                ASSERT_EQ(box.h, blitted.h) << "scene " << seed << " sprite at " << sprite->x;
            }
        }
    }
    // The scenes hold repeats: the same picture right on the one before it.
    EXPECT_GT(leftOut, 0);
}
