#include <cstdlib>
#include <string>

#include "HomeAreaTest.h"

using namespace testsupport;

namespace {

std::string itemLines(const std::string& name, int type, int damage) {
    return "itemname: " + name + "\nitemtype " + std::to_string(type) +
           "\nitemdamage: " + std::to_string(damage) + "\n";
}

std::string talk(int index, const std::string& text) {
    return "NPC NUM : " + std::to_string(index) + "\nNPC TEXT: " + text + "\n";
}

}  // namespace

// Whole frames in the main loop's order, driven by the keyboard, on small
// worlds written by each test. The player starts at (655, 55) facing left.
class PlayScenarioTest : public HomeAreaTest {
  protected:
    // Presses a key and plays the frame that handles it.
    void press(SDLKey key) {
        pressKey(key);
        runFrames(1);
    }
};

TEST_F(PlayScenarioTest, WalkingOffTheRightEdgeShowsTheNextArea) {
    writeLevelFile(1, 0, LevelFile::Map, uniformMap(7));
    writeLevelFile(1, 0, LevelFile::Data, levelfiles::dataText(areaCounts(0, 1, 0)));
    writeLevelFile(1, 0, LevelFile::Npc, levelfiles::npcText(npcAt(200, 200, "Welcome")));
    start(areaCounts(0, 1, 0), npcAt(100, 400, "Home"));
    holdKey(SDLK_RIGHT);

    // Fifteen steps of 20 from x 655 reach 955, past the edge at 948.
    runFrames(15);
    EXPECT_EQ(player().x, 955);
    EXPECT_EQ(console(), "");
    EXPECT_TRUE(shows(500, 500, tileColour(0)));
    EXPECT_TRUE(shows(101, 401, art::npc));

    runFrames(1);
    EXPECT_EQ(console(),
              "moving player screen right\n"
              "Setting up tiles...\n"
              "Map filename: level10.mapSetting tiles from file: level10.map\n"
              "Map filename: level10.mapDone!\n");
    EXPECT_EQ(player().screenX, 1);
    EXPECT_EQ(player().x, 40);
    EXPECT_EQ(player().y, 55);
    // The new area's tiles and NPC are on screen, the old area's NPC is not.
    EXPECT_TRUE(shows(500, 500, tileColour(7)));
    EXPECT_TRUE(shows(201, 201, art::npc));
    EXPECT_TRUE(shows(101, 401, tileColour(7)));
    EXPECT_TRUE(shows(41, 56, art::player));

    runFrames(1);
    EXPECT_EQ(player().x, 60);
    EXPECT_EQ(console(), "");
}

TEST_F(PlayScenarioTest, WalkingOntoAnItemPicksItUpAndIListsIt) {
    // One slot: the pistol at (275, 75).
    start(areaCounts(0, 0, 1));
    holdKey(SDLK_LEFT);
    runFrames(18);
    EXPECT_EQ(player().x, 295);
    EXPECT_TRUE(shows(283, 85, art::weapon));
    EXPECT_EQ(player().inventory->get(0)->name, "Empty");

    runFrames(1);
    EXPECT_EQ(player().x, 275);
    EXPECT_EQ(player().inventory->get(0)->name, "PISTOL");
    EXPECT_EQ(home().items->get(0)->name, "Empty");
    EXPECT_FALSE(home().items->get(0)->visible);
    EXPECT_TRUE(shows(283, 85, tileColour(0)));
    EXPECT_EQ(console(), "");

    holdKey(SDLK_LEFT, false);
    press(SDLK_i);
    std::string carried = itemLines("PISTOL", WEAPON, 5);
    for (int slot = 1; slot < 5; ++slot) {
        carried += itemLines("Empty", EMPTY, 0);
    }
    EXPECT_EQ(console(), "\n\nAREA INVENTORY\n-------------------\n\nNumSlotsFound (0, 0): 1" +
                             itemLines("Empty", EMPTY, 0) +
                             "\n\n\nINVENTORY:\n--------------------\n" + carried);
}

TEST_F(PlayScenarioTest, WalkingIntoNpcsTalksEveryFrameAndStepsBack) {
    // Two NPCs, both at (585, 45), both saying the file's word.
    start(areaCounts(0, 2, 0), npcAt(585, 45, "Welcome to Ostravel"));
    holdKey(SDLK_LEFT);
    runFrames(1);
    EXPECT_EQ(player().x, 635);
    EXPECT_EQ(console(), "");

    const std::string bothTalk = talk(0, "Welcome") + talk(1, "Welcome");
    for (int frame = 0; frame < 3; ++frame) {
        runFrames(1);
        EXPECT_EQ(console(), bothTalk);
        EXPECT_EQ(player().x, 635);
        EXPECT_EQ(player().y, 55);
    }
}

TEST_F(PlayScenarioTest, BadGuyHurtsOncePerFrameOfContactAndBothStepBack) {
    start(areaCounts(1, 0, 0));
    badGuy(0).setPosition(100, 500);
    runFrames(1);
    console();

    // The bad guy waits just left of the player, who walks into it.
    badGuy(0).setPosition(620, 55);
    game->draws = steadyChase(10);
    holdKey(SDLK_LEFT);
    for (int frame = 1; frame <= 3; ++frame) {
        runFrames(1);
        EXPECT_EQ(player().health, 100 - frame);
        EXPECT_EQ(player().x, 655);
        EXPECT_EQ(badGuy(0).x, 620);
        EXPECT_EQ(badGuy(0).y, 55);
        EXPECT_TRUE(shows(665, 65, art::playerHurt));
    }
    EXPECT_EQ(console(), "Setting sprite: player_hurt.bmp\nSpriteError = 0...1\n");

    // The player stands still; the bad guy's step falls short of him.
    holdKey(SDLK_LEFT, false);
    runFrames(1);
    EXPECT_EQ(player().health, 97);
    EXPECT_EQ(badGuy(0).x, 622);
    EXPECT_TRUE(shows(665, 65, art::player));
}

TEST_F(PlayScenarioTest, TwentyShotsKillABadGuyWhoStaysDeadThroughARestartUntilE) {
    start(areaCounts(1, 0, 0));
    InventoryItem pistol("PISTOL", WEAPON, 0, 0, true);
    player().inventory->add(pistol);
    badGuy(0).setPosition(100, 500);
    runFrames(1);
    console();

    // Close to the left of the player, the bad guy is hit in the frame of
    // every shot, so it is stopped there each time and never reaches him.
    badGuy(0).setPosition(614, 50);
    game->draws = steadyChase(40);
    pressKey(SDLK_w);
    for (int hit = 1; hit <= 20; ++hit) {
        press(SDLK_SPACE);
        EXPECT_EQ(badGuy(0).health, 100 - 5 * hit);
        EXPECT_FALSE(player().weapon->visible);
    }
    EXPECT_EQ(player().health, 100);
    // The last hit found it dead: it was not stepped back.
    EXPECT_EQ(console(), "Setting sprite: badguy_dead.bmp\nSpriteError = 0...1\n");
    EXPECT_EQ(badGuy(0).x, 616);
    EXPECT_EQ(badGuy(0).y, 52);

    // Dead, it does not move, and the next shot flies through it.
    press(SDLK_SPACE);
    EXPECT_TRUE(player().weapon->visible);
    EXPECT_EQ(player().weapon->x, 635);
    EXPECT_EQ(badGuy(0).health, 0);
    EXPECT_TRUE(shows(620, 60, art::badGuyDead));

    press(SDLK_r);
    ASSERT_TRUE(restart);
    game->restart();
    restart = false;
    console();
    runFrames(3);
    EXPECT_EQ(badGuy(0).health, 0);
    EXPECT_EQ(badGuy(0).x, 616);
    EXPECT_EQ(badGuy(0).y, 52);
    EXPECT_TRUE(shows(620, 60, art::badGuyDead));

    // E: alive again, it chases the fresh player, still looking dead.
    press(SDLK_e);
    EXPECT_EQ(badGuy(0).health, 100);
    EXPECT_EQ(badGuy(0).x, 618);
    EXPECT_EQ(badGuy(0).y, 54);
    EXPECT_TRUE(shows(620, 60, art::badGuyDead));
    EXPECT_EQ(console(), "");
}

TEST_F(PlayScenarioTest, HHealsOnlyBelowFullHealth) {
    start(areaCounts(0, 0, 0));
    InventoryItem medkit("MEDKIT", HEALTH, 0, 0, true);
    player().inventory->add(medkit);
    player().inventory->add(medkit);

    press(SDLK_h);
    EXPECT_EQ(player().health, 100);
    EXPECT_EQ(player().inventory->get(0)->name, "MEDKIT");
    EXPECT_EQ(player().inventory->get(1)->name, "MEDKIT");

    player().health = 85;
    press(SDLK_h);
    EXPECT_EQ(player().health, 100);
    EXPECT_EQ(player().inventory->get(0)->name, "Empty");
    EXPECT_EQ(player().inventory->get(1)->name, "MEDKIT");

    press(SDLK_h);
    EXPECT_EQ(player().inventory->get(1)->name, "MEDKIT");
    EXPECT_EQ(console(), "");
}
