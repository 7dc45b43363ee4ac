// The rules the game's tools work out without a window, each held against
// what the game itself does: the box a blit gives, the search for walls
// near a box and how many starting items find a slot.

#include <string>
#include <vector>

#include "SpriteScene.h"
#include "TestSupport.h"
#include "common/BlitBox.h"
#include "common/BoxTests.h"
#include "engine/Engine.h"
#include "world/SolidTiles.h"
#include "world/StartingItems.h"
#include "world/Tile.h"

using namespace testsupport;

namespace {

// A picture in the screen's format whose every pixel differs from its
// neighbours, so a screen pixel tells which picture pixel landed there.
SDL_Surface* numberedPicture(const SDL_Surface& screen, int w, int h) {
    const SDL_PixelFormat& f = *screen.format;
    // With the screen's depth and masks the blit carries pixel values over unchanged, so they can
    // be compared as plain numbers. The caller has to free the surface or hand it on.
    SDL_Surface* picture =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f.BitsPerPixel, f.Rmask, f.Gmask, f.Bmask, 0);
    for (int y = 0; y < h; ++y) {
        // Rows lie pitch bytes apart, which can be more than w pixels, so the row's start is
        // reckoned in bytes before it is read as 16-bit pixels.
        auto* row =
            reinterpret_cast<Uint16*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < w; ++x) {
            // Row 0 starts at 1, which differs from the 0 the screen is cleared to, and row 1 at
            // 1032. The cast wraps at 65536, so row 64 starts at 65985 - 65536 = 449; values can
            // recur further away, but neighbours still differ.
            row[x] = static_cast<Uint16>(1 + x + 1031 * y);
        }
    }
    return picture;
}

// The place must lie inside the surface and its pixels must be 16 bits wide; the blit test asks
// drawn() before it reads any.
Uint16 pixel16(const SDL_Surface& surface, int x, int y) {
    return reinterpret_cast<const Uint16*>(static_cast<const Uint8*>(surface.pixels) +
                                           y * surface.pitch)[x];
}

// w and h are the picture's size, x and y the wanted place of its top left corner, which may be
// off the screen, and clip the part of the screen open to drawing.
struct BlitCase {
    const char* what;
    int w, h;
    Sint16 x, y;
    SDL_Rect clip;
};

constexpr SDL_Rect wholeScreen{0, 0, 1024, 768};
// Covers columns 100 to 299 and rows 100 to 249, so a picture at x 300 is just outside and the
// pixel at (299, 249) is the last one inside.
constexpr SDL_Rect window{100, 100, 200, 150};

// A picture 20 wide at x 1004 ends in column 1023, the screen's last. At 1005 it loses one column,
// at 1023 it keeps one and at 1024 none.
const BlitCase blitCases[] = {
    {"inside", 20, 20, 10, 10, wholeScreen},
    {"touching the right edge", 20, 20, 1004, 10, wholeScreen},
    {"cut by the right edge", 20, 20, 1005, 10, wholeScreen},
    {"one column on the screen", 20, 20, 1023, 10, wholeScreen},
    {"just beyond the right edge", 20, 20, 1024, 10, wholeScreen},
    {"cut by the bottom edge", 20, 20, 10, 760, wholeScreen},
    {"beyond the bottom right corner", 20, 20, 1030, 800, wholeScreen},
    {"cut by the left edge", 20, 20, -5, 10, wholeScreen},
    {"cut by the top edge", 20, 20, 10, -19, wholeScreen},
    {"just left of the screen", 20, 20, -20, 10, wholeScreen},
    {"the most negative place", 20, 20, -32768, -32768, wholeScreen},
    {"the furthest place", 20, 20, 32767, 32767, wholeScreen},
    {"larger than the screen", 1100, 800, -30, -10, wholeScreen},
    {"a clip cutting it on all sides", 300, 300, 50, 60, window},
    {"right of a clip", 20, 20, 300, 120, window},
    {"across a clip's corner", 20, 20, 95, 245, window},
    {"one pixel", 1, 1, 299, 249, window},
};

}  // namespace

class SharedRulesTest : public SpriteScene {};

TEST_F(SharedRulesTest, TheBlitBoxIsWhatSdlsBlitWritesBackAndDraws) {
    for (const BlitCase& c : blitCases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* picture = numberedPicture(*screen, c.w, c.h);
        ASSERT_NE(picture, nullptr);
        SDL_Rect clip = c.clip;
        SDL_SetClipRect(screen, &clip);
        SDL_FillRect(screen, nullptr, 0);
        // The blit ignores the size it is given.
        const SDL_Rect given{c.x, c.y, 7, 9};
        // SDL and the game's own rule each start from a copy of the same box, so a field that only
        // one of them writes shows up.
        SDL_Rect blitted = given;
        SDL_UpperBlit(picture, nullptr, screen, &blitted);

        // The clip is read back from the screen, so the rule works with the one the blit used.
        const BlitPlacement where = placeBlit(c.w, c.h, screen->clip_rect, given);
        SDL_Rect box = given;
        writeBlitBox(where, box);
        EXPECT_EQ(box.x, blitted.x);
        EXPECT_EQ(box.y, blitted.y);
        EXPECT_EQ(box.w, blitted.w);
        EXPECT_EQ(box.h, blitted.h);
        // A placement that draws nothing has no corners to read. For the picture at x -5, screen
        // column 0 has to show picture column 5, and column 14 picture column 19.
        if (where.drawn()) {
            // The picture's pixels that land in the placement's corners.
            EXPECT_EQ(pixel16(*screen, where.x, where.y),
                      pixel16(*picture, where.pictureX, where.pictureY));
            EXPECT_EQ(
                pixel16(*screen, where.x + where.w - 1, where.y + where.h - 1),
                pixel16(*picture, where.pictureX + where.w - 1, where.pictureY + where.h - 1));
        }
        SDL_FreeSurface(picture);
        // Null opens the whole surface again, so the last case leaves no clip behind.
        SDL_SetClipRect(screen, nullptr);
    }
}

TEST_F(SharedRulesTest, TheDrawnBoxIsTheBoxASpriteDrawnThereHas) {
    // Positions as the game takes them: negative ones become 0, and a
    // position beyond the 16-bit box wraps as the box stores it.
    const std::pair<int, int> places[] = {{10, 10}, {1010, 100}, {-40, 5},    {5, 760},
                                          {0, 0},   {40000, 10}, {2000, 2000}};
    for (const auto& [x, y] : places) {
        for (int size : {0, 20}) {
            SCOPED_TRACE("at " + std::to_string(x) + ", " + std::to_string(y) + ", size " +
                         std::to_string(size));
            Sprite sprite;
            if (size > 0) {
                sprite.setSurface(numberedPicture(*screen, size, size), x, y);
            } else {
                sprite.setPosition(x, y);  // no picture: the blit fails
            }
            drawSprite(sprite, screen);
            // drawnBox gets x and y as they are, so it has to turn -40 into 0 and 40000 into 40000
            // - 65536 = -25536 itself.
            const SDL_Rect expected = drawnBox(x, y, size, size);
            EXPECT_EQ(sprite.getBox()->x, expected.x);
            EXPECT_EQ(sprite.getBox()->y, expected.y);
            EXPECT_EQ(sprite.getBox()->w, expected.w);
            EXPECT_EQ(sprite.getBox()->h, expected.h);
        }
    }
}

TEST(SharedRules, TheWallSearchFindsWhatTestingEveryTileFinds) {
    std::vector<int> types(game::tileCount, 0);
    for (int k = 0; k < game::tileCount; ++k) {
        const int column = k % game::tileColumns;
        const int row = k / game::tileColumns;
        const bool solid = row == 0 || k % 7 == 3 || (row == 12 && column == 19);
        // Walls get types 21 to 36, the other tiles 0 or 2 to 20. The comparison below asks
        // game::isSolidTileType again instead of relying on this pattern.
        types[k] = solid ? 21 + k % 16 : k % 21 == 1 ? 0 : k % 21;
    }
    const std::pair<int, int> sizes[] = {{0, 0},   {1, 1},   {20, 20}, {29, 17},
                                         {49, 49}, {50, 50}, {120, 60}};
    // The second round searches a map of nothing but type 0, where the answer has to be -1 for
    // every box.
    for (bool anySolid : {true, false}) {
        const SolidTiles walls =
            SolidTiles::ofMap(anySolid ? types : std::vector<int>(game::tileCount, 0));
        for (const auto& [w, h] : sizes) {
            // Boxes begin at negative places as well, and the widest one at x 1000 ends at 1120.
            for (int x = -5; x <= 1000; x += 5) {
                for (int y = -5; y <= 660; y += 5) {
                    const SDL_Rect box{static_cast<Sint16>(x), static_cast<Sint16>(y),
                                       static_cast<Uint16>(w), static_cast<Uint16>(h)};
                    int firstMet = -1;
                    // Stops at the lowest tile number that is met, so the search has to return the
                    // first wall in row order and not just one that the box touches.
                    for (int k = 0; k < game::tileCount && firstMet < 0; ++k) {
                        // types still holds the walls in the round without them, so anySolid has
                        // to rule them out here.
                        if (anySolid && game::isSolidTileType(types[k]) &&
                            collides(box, cellBox(k))) {
                            firstMet = k;
                        }
                    }
                    ASSERT_EQ(walls.met(box), firstMet)
                        << x << ", " << y << ", " << w << " by " << h;
                }
            }
        }
    }
}

class StartingItemsTest : public GameTest {};

TEST_F(StartingItemsTest, HowManyArePlacedIsHowManyTheGameLaysOut) {
    writeAllBitmaps();
    writeEmptyWorld();
    for (int slots : {-2, 0, 3, 8, 9, 10001}) {
        SCOPED_TRACE(std::to_string(slots) + " slots");
        writeLevelFile(0, 0, LevelFile::Data, "0 0 " + std::to_string(slots) + "\n");
        // The old game goes before the next one starts, and the level file is already written by
        // then, so the new engine starts with this round's number of slots.
        game.reset();
        Engine& e = startEngine();
        const Inventory& items = *e.areas[0]->items;
        int lying = 0;
        // Having a slot does not mean that an item lies in it, so the visible ones are counted
        // instead of taking the capacity.
        for (int slot = 0; slot < items.getCapacity(); ++slot) {
            lying += items.get(slot)->visible ? 1 : 0;
        }
        EXPECT_EQ(lying, startingItemsPlaced(slots));
    }
}
