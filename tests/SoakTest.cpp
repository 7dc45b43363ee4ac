// A long session in the main loop's order: the player tours all six areas,
// picks up what lies in the village, fights, is healed, dies, revives the
// enemies, lists his inventory and restarts, again and again. Nothing may
// pile up over thousands of frames, and once the game is gone nothing of it
// may be left: the blocks the program holds from operator new tell.

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "HeapCount.h"
#include "TestSupport.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "shell/Input.h"

namespace {

using testsupport::GameTest;

// OSTRAVEL_SOAK_FRAMES shortens the session for slow runners (valgrind).
int soakFrames() {
    const char* frames = std::getenv("OSTRAVEL_SOAK_FRAMES");
    return frames != nullptr ? std::atoi(frames) : 10000;
}

// A rectangle of wall cells, given by its outer columns and rows; borders
// that lie outside the grid are left to the screen's edges.
struct Pen {
    int left, top, right, bottom;
};

// Passable tiles of every kind (0 and 2..20) with solid pens (21..36).
std::string mapWithPens(std::initializer_list<Pen> pens) {
    std::vector<int> cells(260);
    for (int k = 0; k < 260; ++k) {
        cells[k] = k % 21 == 1 ? 0 : k % 21;
    }
    for (const Pen& pen : pens) {
        for (int row = pen.top; row <= pen.bottom; ++row) {
            for (int column = pen.left; column <= pen.right; ++column) {
                const bool border = row == pen.top || row == pen.bottom || column == pen.left ||
                                    column == pen.right;
                if (border && row >= 0 && row < 13 && column >= 0 && column < 20) {
                    cells[row * 20 + column] = 21 + (row * 20 + column) % 16;
                }
            }
        }
    }
    std::string map;
    for (int k = 0; k < 260; ++k) {
        map += std::to_string(cells[k]) + (k % 20 == 19 ? "\n" : " ");
    }
    return map;
}

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

class SoakTest : public GameTest {
  protected:
    // The world of the tour. The paths are open: along the top of the upper
    // areas, down the right edge of column 2, along the bottom of the lower
    // areas and up the left edge of column 0. Every bad guy lives in a pen
    // off those paths, except the village's, whose pen is where the player
    // comes back up from area (0, 1): every tour ends in a fight there.
    void writeWorld() {
        testsupport::writeAllBitmaps();
        const Pen village{-1, 9, 2, 13};
        const Pen lowerPen{7, 1, 11, 5};
        testsupport::writeTextFile("level00.map", mapWithPens({village}));
        testsupport::writeTextFile("level00.dat", "1 0 8\n");
        testsupport::writeTextFile("level10.map", mapWithPens({{7, 7, 11, 11}}));
        testsupport::writeTextFile("level10.dat", "2 2 2\n");
        testsupport::writeTextFile("level10.npc", "460 460 Hello\n");
        testsupport::writeTextFile("level20.map", mapWithPens({{2, 5, 6, 9}}));
        testsupport::writeTextFile("level20.dat", "2 0 4\n");
        testsupport::writeTextFile("level21.map", mapWithPens({lowerPen}));
        testsupport::writeTextFile("level21.dat", "2 1 1\n");
        // Where the way down column 2 ends: the player runs into him.
        testsupport::writeTextFile("level21.npc", "935 560 Beware\n");
        testsupport::writeTextFile("level11.map", mapWithPens({lowerPen}));
        testsupport::writeTextFile("level11.dat", "2 0 0\n");
        testsupport::writeTextFile("level01.map", mapWithPens({lowerPen}));
        testsupport::writeTextFile("level01.dat", "2 1 3\n");
        testsupport::writeTextFile("level01.npc", "470 170 Psst\n");
    }

    // The bad guys start inside their pens instead of where chance put them.
    void penTheBadGuys() {
        game->areas[0]->badGuys[0]->setPosition(40, 560);
        for (int index : {1, 3, 5}) {
            game->areas[index]->badGuys[0]->setPosition(420, 120);
            game->areas[index]->badGuys[1]->setPosition(510, 210);
        }
        game->areas[2]->badGuys[0]->setPosition(410, 500);
        game->areas[2]->badGuys[1]->setPosition(510, 410);
        game->areas[4]->badGuys[0]->setPosition(170, 320);
        game->areas[4]->badGuys[1]->setPosition(260, 410);
    }

    // One frame, then a restart if it asked for one, as main does.
    void frame() {
        runFrames(1);
        ++frames;
        if (restart && !quit) {
            game->restart();
            restart = false;
            ++restarts;
        }
    }

    void hold(SDLKey key, int count) {
        testsupport::holdKey(key);
        for (int i = 0; i < count; ++i) {
            frame();
        }
        testsupport::holdKey(key, false);
    }

    void press(SDLKey key) {
        testsupport::pressKey(key);
        frame();
    }

    int medkitsCarried() const {
        int medkits = 0;
        for (int slot = 0; slot < 5; ++slot) {
            medkits += game->player->inventory->get(slot)->type == HEALTH ? 1 : 0;
        }
        return medkits;
    }

    // The way through the village's items: the pistol, the key and three
    // medkits fill the five slots; the next two medkits find no room.
    void collectItems() {
        hold(SDLK_LEFT, 19);
        hold(SDLK_DOWN, 6);
        hold(SDLK_RIGHT, 10);
        hold(SDLK_DOWN, 5);
        hold(SDLK_RIGHT, 8);
        hold(SDLK_UP, 5);
        hold(SDLK_UP, 6);
    }

    // Right twice, down, left twice, up: back in the village's pen.
    void tour() {
        hold(SDLK_RIGHT, 120);
        hold(SDLK_DOWN, 70);
        hold(SDLK_LEFT, 150);
        hold(SDLK_UP, 40);
    }

    void fightInThePen(bool toTheDeath) {
        hold(SDLK_RIGHT, 1);
        press(SDLK_w);
        BadGuy& badGuy = *game->areas[0]->badGuys[0];
        for (int shot = 0; shot < 8; ++shot) {
            const int healthBefore = badGuy.health;
            press(SDLK_SPACE);
            shotsFired += game->player->weapon->visible ? 1 : 0;
            for (int i = 0; i < 3; ++i) {
                frame();
            }
            hits += badGuy.health < healthBefore ? 1 : 0;
        }

        // Only healing takes a medkit out of his inventory.
        const int medkitsBefore = medkitsCarried();
        press(SDLK_h);
        heals += medkitsBefore - medkitsCarried();

        const bool wounded = badGuy.health < 100;
        press(SDLK_e);
        revivals += wounded && badGuy.health == 100 ? 1 : 0;

        press(SDLK_i);
        for (int i = 0; i < (toTheDeath ? 130 : 30); ++i) {
            frame();
        }
        press(SDLK_r);
    }

    int frames = 0;
    int restarts = 0;
    int shotsFired = 0;
    int hits = 0;
    int heals = 0;
    int revivals = 0;
};

TEST_F(SoakTest, LongSessionLeavesExactlyOneGameAlive) {
    // What other tests of this process hold, if anything.
    const long blocksBefore = liveHeapBlocks();
    writeWorld();
    startEngine();
    ASSERT_FALSE(game->error);
    penTheBadGuys();
    console();

    int tours = 0;
    auto transcript = std::make_unique<std::string>();
    // The blocks held after each tour, each of which ends in a restart.
    std::vector<long> blocksAfterTour;
    blocksAfterTour.reserve(1000);
    while (frames < soakFrames()) {
        collectItems();
        tour();
        fightInThePen(tours % 4 == 3);
        ++tours;
        *transcript += console();
        blocksAfterTour.push_back(liveHeapBlocks());
    }

    EXPECT_EQ(restarts, tours);
    EXPECT_EQ(occurrences(*transcript, "moving player screen right\n"), 2 * tours);
    EXPECT_EQ(occurrences(*transcript, "moving player screen down\n"), tours);
    EXPECT_EQ(occurrences(*transcript, "moving player screen left\n"), 2 * tours);
    EXPECT_EQ(occurrences(*transcript, "moving player screen up\n"), tours);
    EXPECT_EQ(occurrences(*transcript, "\n\n\nINVENTORY:\n--------------------\n"), tours);
    EXPECT_GT(occurrences(*transcript, "Failed to add item. Inventory full.\n"), 0);
    EXPECT_GT(occurrences(*transcript, "NPC NUM : 0\nNPC TEXT: Beware\n"), tours);
    EXPECT_GT(occurrences(*transcript, "Setting sprite: player_hurt.bmp\n"), tours);
    EXPECT_GT(occurrences(*transcript, "Setting sprite: player_dead.bmp\n"), 0);
    EXPECT_EQ(occurrences(*transcript, "Failed to read"), 0);
    EXPECT_EQ(occurrences(*transcript, "Unable"), 0);
    EXPECT_GT(shotsFired, 0);
    EXPECT_GT(hits, 0);
    EXPECT_GT(heals, 0);
    EXPECT_GT(revivals, 0);

    ASSERT_NE(game->tileSheet, nullptr);
    ASSERT_NE(game->collisionIndicator, nullptr);
    EXPECT_EQ(typeid(*game->tileSheet), typeid(Sprite));
    EXPECT_EQ(typeid(*game->collisionIndicator), typeid(Sprite));

    // Nothing piles up: a restart that left even one object behind would
    // add a block with every tour. The first tours fill what the frame
    // keeps for its lookups (the cells the bad guys have been in).
    const int half = tours / 2;
    EXPECT_LT(blocksAfterTour[tours - 1] - blocksAfterTour[half - 1], tours - half)
        << "after tour " << half << ": " << blocksAfterTour[half - 1] << " blocks, after tour "
        << tours << ": " << blocksAfterTour[tours - 1];

    // And once the game is gone, nothing of it is left.
    game.reset();
    engine = nullptr;
    transcript.reset();
    blocksAfterTour = std::vector<long>();
    EXPECT_EQ(liveHeapBlocks(), blocksBefore);
}

}  // namespace
