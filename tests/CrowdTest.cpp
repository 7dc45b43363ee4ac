#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "shell/Input.h"

using namespace testsupport;

// Where the player stands, if the script holds him in place.
struct Hold {
    bool on = false;
    int x = 0;
    int y = 0;
};

using Places = std::vector<std::pair<int, int>>;

// A crowded area played the same way twice: once with the plain loops that
// test every bad guy and tile in turn, once through the bad-guy grid. Every
// frame must leave the same world, the same collision indicator and the same
// console.
class CrowdTest : public GameTest {
  protected:
    // Area (0,0): walls round the edge and a few inside, `badGuys` bad guys,
    // `npcs` NPCs in the middle.
    void writeCrowdedWorld(int badGuys, int npcs = 2) {
        writeAllBitmaps();
        writeEmptyWorld();
        std::string map;
        for (int row = 0; row < 13; ++row) {
            for (int column = 0; column < 20; ++column) {
                const bool edge = row == 0 || row == 12 || column == 0 || column == 19;
                const bool inner = (row == 4 || row == 8) && column % 5 == 2;
                map += std::string(edge ? "21" : inner ? "1" : "0") + " ";
            }
            map += "\n";
        }
        writeTextFile("level00.map", map);
        writeTextFile("level00.dat", std::to_string(badGuys) + " " + std::to_string(npcs) + " 0\n");
        writeTextFile("level00.npc", "480 300 crowded\n");
    }

    // One line per frame: everything the frame changed that anyone can see.
    std::string snapshot() {
        std::ostringstream out;
        const AreaData& area = game->currentArea();
        for (const auto& badGuy : area.badGuys) {
            out << badGuy->x << ',' << badGuy->y << ',' << badGuy->health << ','
                << badGuy->direction << ',' << badGuy->deadImageSet << ' ';
        }
        const Player& player = *game->player;
        out << "| " << player.x << ',' << player.y << ',' << player.health << ',' << player.isHurt
            << " shot " << player.weapon->visible << ',' << player.weapon->x << ','
            << player.weapon->y << " indicator " << game->collisionIndicator->visible;
        return out.str();
    }

    // Walks, shoots, revives; the same script for both ways.
    // With the player held on the play-field bound, his own tests leave the
    // collision indicator alone, so it shows what the bad guys' tests left.
    // `places` puts the first bad guys where a case needs them.
    std::vector<std::string> play(bool spatialIndex, int frames, Hold hold, const Places& places) {
        srand(1);
        startEngine();
        game->spatialIndex = spatialIndex;
        AreaData& area = game->currentArea();
        for (std::size_t k = 0; k < area.badGuys.size(); ++k) {
            BadGuy& badGuy = *area.badGuys[k];
            if (k % 3 == 2) {
                badGuy.health = 5;  // dies at the first hit
            }
            if (k % 10 == 9) {
                badGuy.setPosition(0, badGuy.y);  // on the bound
            }
        }
        for (std::size_t k = 0; k < places.size(); ++k) {
            area.badGuys[k]->setPosition(places[k].first, places[k].second);
        }
        InventoryItem pistol("PISTOL", WEAPON, 0, 0, true);
        game->player->inventory->add(pistol);
        game->player->setPosition(400, 320);
        game->player->health = 1000000;  // lives through the whole script
        game->useItem(WEAPON);

        const SDLKey walk[] = {SDLK_LEFT, SDLK_UP, SDLK_RIGHT, SDLK_DOWN};
        std::vector<std::string> frameLog;
        for (int frame = 0; frame < frames; ++frame) {
            releaseAllKeys();
            if (!hold.on) {
                holdKey(walk[(frame / 15) % 4]);
            }
            if (frame % 4 == 0) {
                pressKey(SDLK_SPACE);
            }
            if (frame % 150 == 149) {
                pressKey(SDLK_e);
            }
            if (hold.on) {
                game->player->setPosition(hold.x, hold.y + frame % 40);
            }
            runFrames(1);
            frameLog.push_back(snapshot() + "\n" + console());
        }
        releaseAllKeys();
        engine = nullptr;
        game.reset();
        return frameLog;
    }

    void expectSameGame(int frames, Hold hold = {}, const Places& places = {}) {
        console();
        const std::vector<std::string> plain = play(false, frames, hold, places);
        const std::vector<std::string> indexed = play(true, frames, hold, places);
        ASSERT_EQ(plain.size(), indexed.size());
        for (std::size_t frame = 0; frame < plain.size(); ++frame) {
            ASSERT_EQ(plain[frame], indexed[frame]) << "first difference in frame " << frame;
        }
    }
};

TEST_F(CrowdTest, GridPlaysTheSameGameAsThePlainLoops) {
    writeCrowdedWorld(300);
    expectSameGame(400);
}

TEST_F(CrowdTest, GridRetriesAMissingDeadPictureAsOftenAsThePlainLoops) {
    writeCrowdedWorld(120);
    std::remove("badguy_dead.bmp");
    expectSameGame(150);
}

TEST_F(CrowdTest, GridLeavesTheIndicatorAsThePlainLoopsDo) {
    // No NPCs, and the player on the bound: the indicator at the end of each
    // frame is whatever the last bad guy's tests left, down to the last few
    // living bad guys.
    // On the left bound, and down in the corner by the last wall tile.
    writeCrowdedWorld(12, 0);
    expectSameGame(300, {true, 0, 100});
    expectSameGame(300, {true, 968, 560});
    // One bad guy pressing into the corner meets the last wall tile.
    writeCrowdedWorld(1, 0);
    expectSameGame(100, {true, 968, 590}, {{929, 579}});
    // Two bad guys in the open: the second meets the first, the last other
    // one alive.
    writeCrowdedWorld(2, 0);
    writeTextFile("level00.map", uniformMap(0));
    expectSameGame(100, {true, 968, 590}, {{500, 300}, {505, 305}});
}
