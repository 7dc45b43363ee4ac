#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "HomeAreaTest.h"
#include "shell/Input.h"

using namespace testsupport;

namespace {

std::string talk(int index, const std::string& text) {
    return "NPC NUM : " + std::to_string(index) + "\nNPC TEXT: " + text + "\n";
}

const std::string hurtPicture = "Setting sprite: player_hurt.bmp\nSpriteError = 0...1\n";
const std::string inventoryFull = "Failed to add item. Inventory full.\n";

}  // namespace

class UpdateTest : public HomeAreaTest {
  protected:
    // The same as start, after throwing away the game that ran before.
    Engine& startAfresh(const DataCounts& counts, const NpcRecord& npc = npcAt(700, 500, "Hello")) {
        engine = nullptr;
        game.reset();
        SDL_Quit();
        return start(counts, npc);
    }

    // The player steps from (fromX, fromY); a step back returns him there.
    void playerSteps(int fromX, int fromY, int direction) {
        player().setPosition(fromX, fromY);
        player().move(direction);
    }

    // A pistol shot in flight at (x, y), about to move in `direction`.
    void shotAt(int x, int y, int direction) {
        shot().setWeapon(5, 100, 10);
        shot().direction = direction;
        shot().visible = true;
        shot().setPosition(x, y);
        shot().startX = x;
        shot().startY = y;
    }
};

TEST_F(UpdateTest, NewAreasTilesAreInPlaceBeforeTheFramesCollisions) {
    // Area (1, 0) is walled all over; its bad guy cannot take a step there.
    writeLevelFile(1, 0, LevelFile::Map, uniformMap(1));
    writeLevelFile(1, 0, LevelFile::Data, levelfiles::dataText(areaCounts(1, 0, 0)));
    start(areaCounts(0, 0, 0));
    BadGuy& guard = *game->areas[2]->badGuys[0];
    guard.setPosition(500, 300);
    game->draws = steadyChase(10);

    game->update();
    EXPECT_EQ(console(), "");

    player().setPosition(950, 300);
    game->movePlayer(RIGHT);
    ASSERT_TRUE(game->reloadMap);
    console();
    game->update();
    EXPECT_FALSE(game->reloadMap);
    EXPECT_EQ(console(),
              "Setting up tiles...\n"
              "Map filename: level10.mapSetting tiles from file: level10.map\n"
              "Map filename: level10.mapDone!\n");
    EXPECT_EQ(game->tiles[0]->type, 1);
    EXPECT_EQ(game->tiles[259]->type, 1);
    EXPECT_EQ(guard.x, 500);
    EXPECT_EQ(guard.y, 300);

    // Loaded once: the next frame reads no map.
    game->update();
    EXPECT_EQ(console(), "");
}

TEST_F(UpdateTest, ShotOnTheFieldBoundStillMovesAndBeyondItHides) {
    start(areaCounts(0, 0, 0));
    struct Case {
        int x;
        int y;
        bool moves;
    };
    const Case cases[] = {
        {968, 300, true}, {969, 300, false}, {1, 300, true}, {0, 300, false},
        {300, 609, true}, {300, 610, false}, {300, 1, true}, {300, 0, false},
    };
    for (const Case& c : cases) {
        shotAt(c.x, c.y, RIGHT);
        game->update();
        EXPECT_EQ(shot().visible, c.moves) << c.x << ", " << c.y;
        EXPECT_EQ(shot().x, c.moves ? c.x + 10 : c.x) << c.x << ", " << c.y;
        EXPECT_EQ(shot().y, c.y) << c.x << ", " << c.y;
    }
}

TEST_F(UpdateTest, BadGuyTouchingThePlayerIsNotTestedAgainstTheShot) {
    start(areaCounts(2, 0, 0));
    // Bad guy 0 steps onto the player and onto the shot; bad guy 1 onto the
    // shot only. The shot passes bad guy 0 by and hits bad guy 1.
    badGuy(0).setPosition(382, 300);
    badGuy(1).setPosition(370, 310);
    shotAt(380, 305, RIGHT);
    playerSteps(420, 300, LEFT);
    drawFrame();
    game->draws = steadyChase(10);

    game->update();
    EXPECT_EQ(player().health, 99);
    EXPECT_EQ(badGuy(0).health, 100);
    EXPECT_EQ(badGuy(1).health, 95);
    EXPECT_FALSE(shot().visible);
    EXPECT_EQ(console(), hurtPicture);
}

TEST_F(UpdateTest, ShotHitsOnlyTheFirstBadGuyItMeets) {
    start(areaCounts(2, 0, 0));
    badGuy(0).setPosition(195, 195);
    badGuy(1).setPosition(185, 190);
    shotAt(190, 200, RIGHT);
    player().setPosition(700, 500);
    drawFrame();
    game->draws = steadyChase(10);

    game->update();
    EXPECT_EQ(badGuy(0).health, 95);
    EXPECT_EQ(badGuy(1).health, 100);
    EXPECT_FALSE(shot().visible);
    // The hit bad guy was stopped.
    EXPECT_EQ(badGuy(0).x, 195);
    EXPECT_EQ(badGuy(0).y, 195);
}

TEST_F(UpdateTest, DeadBadGuyNeitherChasesNorHurtsNorBlocksNorIsHit) {
    start(areaCounts(2, 0, 0));
    // Dead bad guy 0 lies over the player and under the shot; bad guy 1
    // steps into it from below.
    badGuy(0).setPosition(390, 310);
    badGuy(0).health = 0;
    badGuy(0).isAlive();
    badGuy(1).setPosition(370, 332);
    shotAt(385, 315, RIGHT);
    playerSteps(420, 300, LEFT);
    drawFrame();
    game->draws = steadyChase(10);
    console();

    game->update();
    EXPECT_EQ(badGuy(0).x, 390);
    EXPECT_EQ(badGuy(0).y, 310);
    EXPECT_EQ(badGuy(0).health, 0);
    EXPECT_EQ(player().health, 100);
    EXPECT_EQ(player().x, 400);
    EXPECT_TRUE(shot().visible);
    EXPECT_EQ(shot().x, 395);
    EXPECT_EQ(badGuy(1).x, 372);
    EXPECT_EQ(badGuy(1).y, 330);
    EXPECT_EQ(console(), "");
}

TEST_F(UpdateTest, HurtLeavesThePlayerABoxOfNoSizeForTheRestOfTheFrame) {
    start(areaCounts(2, 1, 1), npcAt(319, 270, "Hello"));
    // Bad guy 0 reaches the player's corner. Bad guy 1, the NPC and the
    // pistol overlap his drawn box, but not the corner where his new box of
    // no size lies once he is hurt.
    player().setPosition(320, 300);
    badGuy(0).setPosition(282, 300);
    badGuy(1).setPosition(312, 312);
    lying(0).setPosition(305, 305);
    drawFrame();
    game->draws = steadyChase(10);
    player().move(LEFT);

    game->update();
    EXPECT_EQ(player().health, 99);
    EXPECT_EQ(console(), hurtPicture);
    EXPECT_EQ(lying(0).name, "PISTOL");
    EXPECT_TRUE(lying(0).visible);
    EXPECT_EQ(player().inventory->get(0)->name, "Empty");
    // Bad guy 1 was not stopped by the player; he was stepped back.
    EXPECT_EQ(badGuy(1).x, 310);
    EXPECT_EQ(badGuy(1).y, 310);
    EXPECT_EQ(player().x, 320);
    EXPECT_EQ(player().y, 300);
}

TEST_F(UpdateTest, FirstBoxOnTheBoundMeetsWhateverTheSecond) {
    struct Case {
        std::string what;
        DataCounts counts;
        NpcRecord npc;
        std::function<void()> place;
        std::function<void()> check;
    };
    const auto hurtBy = [this](int x, int y) {
        return Case{
            "bad guy stepping onto the bound from " + std::to_string(x) + ", " + std::to_string(y),
            areaCounts(1, 0, 0), npcAt(0, 0, "None"),
            [this, x, y] {
                badGuy(0).setPosition(x, y);
                playerSteps(320, 300, LEFT);
            },
            [this, x, y] {
                EXPECT_EQ(player().health, 99);
                EXPECT_EQ(player().x, 320);
                EXPECT_EQ(badGuy(0).x, x);
                EXPECT_EQ(badGuy(0).y, y);
                EXPECT_EQ(console(), hurtPicture);
            }};
    };
    const Case cases[] = {
        // Each steps to the bound while chasing the player at (300, 300).
        hurtBy(970, 300),
        hurtBy(300, 611),
        hurtBy(1100, 700),
        {"NPC in the corner talks to a player far away", areaCounts(0, 1, 0), npcAt(0, 0, "Hello"),
         [this] { playerSteps(420, 300, LEFT); },
         [this] {
             EXPECT_EQ(console(), talk(0, "Hello"));
             EXPECT_EQ(player().x, 420);
         }},
        {"player on the bound picks up every item at once", areaCounts(0, 0, 3),
         npcAt(0, 0, "None"), [this] { playerSteps(20, 300, LEFT); },
         [this] {
             EXPECT_EQ(player().inventory->get(0)->name, "PISTOL");
             EXPECT_EQ(player().inventory->get(1)->name, "GRAVEYARD KEY");
             EXPECT_EQ(player().inventory->get(2)->name, "MEDKIT");
             for (int slot = 0; slot < 3; ++slot) {
                 EXPECT_EQ(lying(slot).name, "Empty");
             }
             EXPECT_EQ(player().x, 0);
             EXPECT_EQ(console(), "");
         }},
        {"player on the bound is stopped by a wall far away", areaCounts(0, 0, 0),
         npcAt(0, 0, "None"),
         [this] {
             game->tiles[259]->type = 21;
             playerSteps(20, 300, LEFT);
         },
         [this] { EXPECT_EQ(player().x, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh(c.counts, c.npc);
        c.place();
        game->draws = steadyChase(10);
        game->update();
        c.check();
    }
}

TEST_F(UpdateTest, SecondBoxOnTheBoundMeetsNothingFarAway) {
    struct Case {
        const char* what;
        std::function<void()> place;
        std::function<void()> check;
    };
    // A world where nothing touches: the player at (400, 300), bad guys at
    // (100, 500) and (800, 100), the NPC at (700, 500), the pistol at
    // (275, 75). Each case puts one second box on the bound.
    const auto badGuy0Chased = [this] {
        EXPECT_EQ(badGuy(0).x, 102);
        EXPECT_EQ(badGuy(0).y, 498);
    };
    const Case cases[] = {
        {"player, against a bad guy and an NPC", [this] { playerSteps(20, 300, LEFT); },
         [this] {
             EXPECT_EQ(player().health, 100);
             EXPECT_EQ(badGuy(0).x, 98);
             EXPECT_EQ(badGuy(0).y, 498);
             EXPECT_EQ(player().x, 0);
             EXPECT_EQ(console().find("NPC"), std::string::npos);
         }},
        {"shot, against a bad guy", [this] { shotAt(290, 609, RIGHT); },
         [&] {
             EXPECT_EQ(badGuy(0).health, 100);
             EXPECT_TRUE(shot().visible);
             badGuy0Chased();
         }},
        {"NPC, against a bad guy", [this] { npc(0).setPosition(0, 0); }, badGuy0Chased},
        {"other bad guy, against a bad guy", [this] { badGuy(1).setPosition(1100, 700); },
         badGuy0Chased},
        {"wall tile, against a bad guy and the player", [this] { game->tiles[0]->type = 1; },
         [&] {
             badGuy0Chased();
             EXPECT_EQ(player().x, 400);
         }},
        {"item, against the player", [this] { lying(0).setPosition(0, 300); },
         [this] {
             EXPECT_EQ(lying(0).name, "PISTOL");
             EXPECT_EQ(player().inventory->get(0)->name, "Empty");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh(areaCounts(2, 1, 1), npcAt(700, 500, "Hello"));
        playerSteps(420, 300, LEFT);
        badGuy(0).setPosition(100, 500);
        badGuy(1).setPosition(800, 100);
        drawFrame();
        c.place();
        game->draws = steadyChase(10);
        game->update();
        c.check();
    }
}

TEST_F(UpdateTest, IndicatorKeepsTheAnswerOfTheLastTestMade) {
    start(areaCounts(0, 0, 2));
    drawFrame();
    // Nothing to test against: every tile passable, the pistol taken, the
    // key hidden. No test runs, and the indicator stays as it was.
    home().items->remove(0);
    lying(1).visible = false;
    game->collisionIndicator->visible = true;
    game->update();
    EXPECT_TRUE(game->collisionIndicator->visible);

    // The player on a wall: the last test hits.
    const int underPlayer = 1 * 20 + 13;
    game->tiles[underPlayer]->type = 1;
    game->collisionIndicator->visible = false;
    game->update();
    EXPECT_TRUE(game->collisionIndicator->visible);

    // A wall further on in the map is tested last, and misses.
    game->tiles[259]->type = 21;
    game->update();
    EXPECT_FALSE(game->collisionIndicator->visible);

    // The walls come after the pick-up: the key is taken, the last wall
    // still misses.
    lying(1).visible = true;
    lying(1).setPosition(player().x, player().y);
    game->update();
    EXPECT_EQ(player().inventory->get(0)->name, "GRAVEYARD KEY");
    EXPECT_FALSE(game->collisionIndicator->visible);
}

TEST_F(UpdateTest, BadGuysLoopsRunInIndexOrderToTheEndAfterAHit) {
    // In each case a bad guy's loop meets its first box and misses its last,
    // and that loop makes the frame's last test that reaches the indicator:
    // what follows is on the bound, which leaves the indicator alone.
    struct Case {
        const char* what;
        DataCounts counts;
        std::function<void()> place;
    };
    const Case cases[] = {
        {"NPCs: the bad guy meets NPC 0 only; both NPCs talk from the bound", areaCounts(1, 2, 0),
         [this] {
             badGuy(0).setPosition(10, 10);
             npc(0).setPosition(0, 0);
             npc(1).setPosition(0, 300);
         }},
        {"other bad guys: bad guy 2 meets bad guy 0 only", areaCounts(3, 0, 0),
         [this] {
             badGuy(0).setPosition(100, 100);
             badGuy(1).setPosition(800, 100);
             badGuy(2).setPosition(118, 100);
         }},
        {"walls: the bad guy meets wall 212 only; the player stands on the bound",
         areaCounts(1, 0, 0),
         [this] {
             badGuy(0).setPosition(600, 500);
             game->tiles[212]->type = 1;
             game->tiles[259]->type = 1;
             player().setPosition(0, 300);
         }},
        {"walls: the bad guy stands on passable tile 259, which is not tested", areaCounts(1, 0, 0),
         [this] {
             badGuy(0).setPosition(950, 590);
             game->tiles[0]->type = 1;
             player().setPosition(0, 300);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh(c.counts);
        player().setPosition(400, 300);
        drawFrame();
        c.place();
        game->draws = steadyChase(10);
        game->collisionIndicator->visible = true;
        game->update();
        EXPECT_FALSE(game->collisionIndicator->visible);
    }
}

TEST_F(UpdateTest, MissingDeadPictureIsAskedForByEveryTestThatReachesTheDeadBadGuy) {
    std::remove("badguy_dead.bmp");
    start(areaCounts(3, 1, 0), npcAt(510, 510, "Hello"));
    // Bad guy 0 is dead; bad guy 1 roams free and tests the others; bad guy
    // 2 runs into the NPC and never gets to test the others.
    player().setPosition(400, 300);
    badGuy(0).setPosition(100, 500);
    badGuy(0).health = 0;
    badGuy(1).setPosition(800, 100);
    badGuy(2).setPosition(500, 500);
    drawFrame();
    game->draws = steadyChase(10);

    const std::string again = "Setting sprite: badguy_dead.bmp\nSpriteError = 1...1\n";
    game->update();
    EXPECT_EQ(console(),
              "SetSprite: Unable to load bitmap: Couldn't open badguy_dead.bmp\n" + again + again);
    game->update();
    EXPECT_EQ(console(), again + again);
}

TEST_F(UpdateTest, TouchedItemGoesToTheFirstFreeSlotAndLeavesAnInvisibleEmpty) {
    start(areaCounts(0, 0, 3));
    InventoryItem key("GRAVEYARD KEY", KEY, 0, 0, true);
    Inventory& carried = *player().inventory;
    carried.add(key);
    carried.add(key);
    carried.add(key);
    carried.remove(1);
    // The medkit lies at (475, 280).
    player().setPosition(470, 275);
    drawFrame();

    game->update();
    const InventoryItem& taken = *carried.get(1);
    EXPECT_EQ(taken.name, "MEDKIT");
    EXPECT_EQ(taken.type, HEALTH);
    EXPECT_EQ(taken.x, 475);
    EXPECT_EQ(taken.y, 280);
    EXPECT_EQ(carried.get(3)->name, "Empty");
    EXPECT_EQ(lying(2).name, "Empty");
    EXPECT_EQ(lying(2).type, EMPTY);
    EXPECT_FALSE(lying(2).visible);
    EXPECT_EQ(lying(0).name, "PISTOL");
    EXPECT_EQ(lying(1).name, "GRAVEYARD KEY");
    EXPECT_EQ(console(), "");
}

TEST_F(UpdateTest, FullInventoryIsReportedEveryFrameAndTheItemStays) {
    start(areaCounts(0, 0, 2));
    InventoryItem key("GRAVEYARD KEY", KEY, 0, 0, true);
    for (int i = 0; i < 4; ++i) {
        player().inventory->add(key);
    }
    // The pistol at (275, 75) and the key, moved beside it, both under the
    // player; one slot is free.
    lying(1).setPosition(290, 75);
    player().setPosition(280, 70);
    drawFrame();

    game->update();
    EXPECT_EQ(player().inventory->get(4)->name, "PISTOL");
    EXPECT_EQ(lying(0).name, "Empty");
    EXPECT_EQ(console(), inventoryFull);

    InventoryItem* stays = &lying(1);
    game->update();
    game->update();
    EXPECT_EQ(console(), inventoryFull + inventoryFull);
    EXPECT_EQ(&lying(1), stays);
    EXPECT_TRUE(lying(1).visible);
    EXPECT_EQ(lying(1).name, "GRAVEYARD KEY");
    // An item does not stop the player.
    EXPECT_EQ(player().x, 280);
    EXPECT_EQ(player().y, 70);
}

TEST_F(UpdateTest, SolidTilesStopThePlayerAndTheBadGuys) {
    start(areaCounts(1, 0, 0));
    drawFrame();
    // The player steps onto tile 128 at (400, 300); the bad guy onto tile
    // 212 at (600, 500).
    const struct {
        int type;
        bool solid;
    } cases[] = {{0, false}, {1, true}, {2, false}, {20, false}, {21, true}, {36, true}};
    for (const auto& c : cases) {
        game->tiles[128]->type = c.type;
        game->tiles[212]->type = c.type;
        playerSteps(420, 300, LEFT);
        badGuy(0).setPosition(600, 500);
        game->draws = steadyChase(1);
        game->update();
        EXPECT_EQ(player().x, c.solid ? 420 : 400) << "tile type " << c.type;
        EXPECT_EQ(badGuy(0).x, c.solid ? 600 : 598) << "tile type " << c.type;
        EXPECT_EQ(badGuy(0).y, c.solid ? 500 : 498) << "tile type " << c.type;
    }
}

TEST_F(UpdateTest, CellsWithoutATileAreSkipped) {
    // Numbers outside the tile types leave their cells empty at start-up.
    std::string map = uniformMap(1);
    map.replace(0, 1, "99");
    writeLevelFile(0, 0, LevelFile::Map, map);
    start(areaCounts(1, 0, 0));
    ASSERT_EQ(game->tiles[0], nullptr);
    playerSteps(420, 300, LEFT);
    runFrames(2);
    // Walled everywhere else: the player is stepped back.
    EXPECT_EQ(player().x, 420);
}

TEST_F(UpdateTest, WallAndNpcInOneFrameStepThePlayerBackOnce) {
    start(areaCounts(0, 1, 0), npcAt(370, 300, "Hello"));
    game->tiles[127]->type = 1;
    player().setPosition(420, 300);
    drawFrame();
    player().move(LEFT);

    game->update();
    EXPECT_EQ(console(), talk(0, "Hello"));
    EXPECT_EQ(player().x, 420);
    EXPECT_EQ(player().y, 300);
}

TEST_F(UpdateTest, HurtPictureStaysWhileThePlayerIsStoppedAndGoesInTheFirstFreeFrame) {
    start(areaCounts(1, 1, 0), npcAt(100, 600, "Hello"));
    badGuy(0).setPosition(300, 600);
    runFrames(1);
    const int atX = 421;
    const int atY = 301;

    // Frame 1: the bad guy meets the player's step and hurts him.
    player().setPosition(420, 300);
    badGuy(0).setPosition(378, 300);
    game->draws = steadyChase(10);
    holdKey(SDLK_LEFT);
    runFrames(1);
    EXPECT_EQ(console(), hurtPicture);
    EXPECT_TRUE(player().isHurt);
    EXPECT_TRUE(shows(atX, atY, art::playerHurt));

    // Frame 2: the bad guy is gone; the player walks into the NPC.
    badGuy(0).setPosition(100, 500);
    npc(0).setPosition(370, 300);
    runFrames(1);
    EXPECT_EQ(console(), talk(0, "Hello"));
    EXPECT_TRUE(player().isHurt);
    EXPECT_EQ(player().x, 420);
    EXPECT_TRUE(shows(atX, atY, art::playerHurt));

    // Frame 3: nothing stops him; the normal picture is back.
    holdKey(SDLK_LEFT, false);
    runFrames(1);
    EXPECT_EQ(console(), "Setting sprite: player.bmp\nSpriteError = 0...1\n");
    EXPECT_FALSE(player().isHurt);
    EXPECT_TRUE(shows(atX, atY, art::player));
}

TEST_F(UpdateTest, DeadPlayerStillTalksAndPicksUpItems) {
    start(areaCounts(0, 1, 1), npcAt(300, 300, "Hello"));
    player().setPosition(320, 320);
    lying(0).setPosition(330, 330);
    player().health = 0;
    player().isAlive();
    drawFrame();
    console();

    game->update();
    EXPECT_EQ(console(), talk(0, "Hello"));
    EXPECT_EQ(player().inventory->get(0)->name, "PISTOL");
    EXPECT_EQ(lying(0).name, "Empty");
    EXPECT_EQ(player().x, 320);
}
