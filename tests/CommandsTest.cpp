/*
 * Drives a started game through the player's commands (fire, move, use an item, revive, print the
 * inventories) and checks the state and the exact console text each leaves. The tests call the
 * engine's methods directly instead of holding keys, and run update() only where the effect shows
 * one frame later. Reading console() also empties it, so a bare call drops the output of the setup
 * before the command under test. The cases of one test share one game, so each restarts it or sets
 * again the fields it depends on.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "HomeAreaTest.h"

using namespace testsupport;

namespace {

// Every area's map has its own passable tile type: area index + 2.
int mapTypeOf(int column, int row) {
    // Gives 2 for area 0,0 up to 2 * 2 + 1 + 2 = 7 for area 2,1. No two areas share a type, so the
    // type of a single tile tells which map was loaded.
    return column * 2 + row + 2;
}

// The console text of one map load. No line break follows the second and third file names, so for
// area 1,0 a line reads "Map filename: level10.mapSetting tiles from file: level10.map".
std::string tileLines(int column, int row) {
    const std::string map = "level" + std::to_string(column) + std::to_string(row) + ".map";
    return "Setting up tiles...\nMap filename: " + map + "Setting tiles from file: " + map +
           "\nMap filename: " + map + "Done!\n";
}

// The console text of one item. "itemtype" has no colon, unlike its two neighbours, and the
// comparison is exact.
std::string itemLines(const std::string& name, int type, int damage) {
    return "itemname: " + name + "\nitemtype " + std::to_string(type) +
           "\nitemdamage: " + std::to_string(damage) + "\n";
}

const std::string deadPicture = "Setting sprite: player_dead.bmp\nSpriteError = 0...1\n";

}  // namespace

class CommandsTest : public HomeAreaTest {
  protected:
    // Runs before a test calls start(), so the maps of all 3 by 2 areas are in place when the game
    // first reads one.
    void SetUp() override {
        HomeAreaTest::SetUp();
        for (int column = 0; column < 3; ++column) {
            for (int row = 0; row < 2; ++row) {
                writeLevelFile(column, row, LevelFile::Map, uniformMap(mapTypeOf(column, row)));
            }
        }
    }

    Inventory& carried() { return *game->player->inventory; }

    // Adds the items in the order given, which is also the order of the slots they fill from slot
    // 0 up. A type other than WEAPON or HEALTH is named KEY.
    void carry(const std::vector<int>& types) {
        for (int type : types) {
            const char* name = type == WEAPON ? "PISTOL" : type == HEALTH ? "MEDKIT" : "KEY";
            InventoryItem item(name, type, 0, 0, true);
            carried().add(item);
        }
    }

    // Lists the free slots too, as "Empty", so a comparison shows which slot was freed and that
    // the items after it did not move up.
    std::vector<std::string> carriedNames() {
        std::vector<std::string> names;
        for (int slot = 0; slot < carried().getCapacity(); ++slot) {
            names.push_back(carried().get(slot)->name);
        }
        return names;
    }

    // Health 0 alone does not complete the death: isAlive() is called for its effects, not its
    // answer. What it prints is dropped here, so that a test sees only the output of its own
    // command.
    void killPlayer() {
        player().health = 0;
        player().isAlive();
        console();
    }
};

TEST_F(CommandsTest, FireSendsAShotOnlyFromALivingArmedPlayer) {
    start();
    struct Case {
        const char* what;
        bool armed;
        bool alive;
    };
    for (const Case& c :
         {Case{"armed", true, true}, Case{"unarmed", false, true}, Case{"dead", true, false}}) {
        // Takes back the weapon and the death of the case before. Without it the unarmed case
        // would still hold the armed case's weapon.
        game->restart();
        player().setPosition(480, 300);
        // This step takes the player from x 480 to 500 and turns him right. The shot then starts
        // 10 pixels in from his corner on both axes, hence 510,310 below.
        player().move(RIGHT);
        if (c.armed) {
            shot().setWeapon(5, 100, 10);
        }
        if (!c.alive) {
            killPlayer();
        }
        console();
        game->fire();
        const bool flies = c.armed && c.alive;
        EXPECT_EQ(shot().visible, flies) << c.what;
        if (flies) {
            EXPECT_EQ(shot().x, 510) << c.what;
            EXPECT_EQ(shot().y, 310) << c.what;
            EXPECT_EQ(shot().direction, RIGHT) << c.what;
        }
        EXPECT_EQ(console(), "") << c.what;
    }
}

TEST_F(CommandsTest, MoveHidesTheFirstMessengerAlsoForADeadPlayerWhoStaysPut) {
    start();
    for (bool alive : {true, false}) {
        game->restart();
        console();
        // Both are shown beforehand, so the first must be hidden by the move itself and the second
        // must be left alone by it.
        game->messengers[0]->visible = true;
        game->messengers[1]->visible = true;
        player().setPosition(948, 300);
        if (!alive) {
            killPlayer();
        }
        game->movePlayer(LEFT);
        EXPECT_FALSE(game->messengers[0]->visible) << alive;
        EXPECT_TRUE(game->messengers[1]->visible) << alive;
        // At the right edge a living player changes area; a dead one does
        // nothing at all.
        EXPECT_EQ(game->reloadMap, alive) << alive;
        EXPECT_EQ(player().screenX, alive ? 1 : 0) << alive;
        EXPECT_EQ(player().x, alive ? 40 : 948) << alive;
        EXPECT_EQ(console(), alive ? "moving player screen right\n" : "") << alive;
        // No update() runs here to load the new area and clear the flag, so it is cleared by hand
        // before the dead player's case, which expects it unset.
        game->reloadMap = false;
    }
}

TEST_F(CommandsTest, EdgesAreTestedRightLeftDownUpBeforeAnyStepWhateverTheArrow) {
    start();
    // One move and its outcome. An area change puts the player at x 40 after the right edge, x 928
    // after the left, y 40 after the bottom and y 569 after the top. The other coordinate is kept,
    // even one beyond its own edge, such as y 10 in the first corner case. He then faces the edge
    // he crossed, not the arrow.
    struct Case {
        int column, row, x, y, arrow;
        // Where the player ends, and the console line of an area change.
        int toColumn, toRow, toX, toY;
        // Empty when the player stays in his area. The loop takes that as the sign that no reload
        // is due.
        const char* line;
        int facing;
    };
    const Case cases[] = {
        // Right edge at 968 - 20 = 948, whatever the arrow; one pixel short
        // of it the arrow steps.
        {1, 0, 948, 300, LEFT, 2, 0, 40, 300, "moving player screen right\n", RIGHT},
        {1, 0, 947, 300, LEFT, 1, 0, 927, 300, "", LEFT},
        {1, 0, 20, 300, RIGHT, 0, 0, 928, 300, "moving player screen left\n", LEFT},
        {1, 0, 21, 300, RIGHT, 1, 0, 41, 300, "", RIGHT},
        {1, 0, 500, 589, UP, 1, 1, 500, 40, "moving player screen down\n", DOWN},
        {1, 0, 500, 588, UP, 1, 0, 500, 568, "", UP},
        {1, 1, 500, 20, DOWN, 1, 0, 500, 569, "moving player screen up\n", UP},
        {1, 1, 500, 21, DOWN, 1, 1, 500, 41, "", DOWN},
        // Corners: right before up, right before down, left before down,
        // left before up.
        {1, 1, 948, 10, UP, 2, 1, 40, 10, "moving player screen right\n", RIGHT},
        {1, 0, 948, 589, DOWN, 2, 0, 40, 589, "moving player screen right\n", RIGHT},
        {1, 0, 10, 589, RIGHT, 0, 0, 928, 589, "moving player screen left\n", LEFT},
        {1, 1, 10, 10, DOWN, 0, 1, 928, 10, "moving player screen left\n", LEFT},
    };
    for (const Case& c : cases) {
        const std::string what = "from area " + std::to_string(c.column) + "," +
                                 std::to_string(c.row) + " at " + std::to_string(c.x) + "," +
                                 std::to_string(c.y) + " arrow " + std::to_string(c.arrow);
        player().screenX = c.column;
        player().screenY = c.row;
        player().setPosition(c.x, c.y);
        game->reloadMap = false;
        // Setting screenX and screenY by hand loads no tiles, so the tiles may still be those of
        // an earlier case. The second case stands in area 1,0 while type 6 from area 2,0 is
        // loaded. A plain step must therefore leave the type found here, not the type of its own
        // area.
        const int tilesBefore = game->tiles[0]->type;

        game->movePlayer(c.arrow);
        const bool changed = std::string(c.line) != "";
        EXPECT_EQ(player().screenX, c.toColumn) << what;
        EXPECT_EQ(player().screenY, c.toRow) << what;
        EXPECT_EQ(player().x, c.toX) << what;
        EXPECT_EQ(player().y, c.toY) << what;
        EXPECT_EQ(player().direction, c.facing) << what;
        EXPECT_EQ(game->reloadMap, changed) << what;
        EXPECT_EQ(console(), c.line) << what;

        // The next update loads the tiles of the area entered.
        game->update();
        // update() must use up the request, or the map would be loaded again on every frame.
        EXPECT_FALSE(game->reloadMap) << what;
        EXPECT_EQ(console(), changed ? tileLines(c.toColumn, c.toRow) : "") << what;
        EXPECT_EQ(game->tiles[0]->type, changed ? mapTypeOf(c.toColumn, c.toRow) : tilesBefore)
            << what;
    }
}

TEST_F(CommandsTest, WeaponArmsFromTheLowestWeaponSlotAndStays) {
    start();
    carry({KEY, WEAPON, HEALTH, WEAPON});
    // Tell the two pistols apart.
    carried().get(3)->damage = 9;
    // The pistol in slot 3 now differs from the one in slot 1 in all three values, so the 5, 100
    // and 10 expected below can only come from slot 1.
    carried().get(3)->range = 50;
    carried().get(3)->speed = 4;

    game->useItem(WEAPON);
    EXPECT_TRUE(shot().armed);
    EXPECT_EQ(shot().damage, 5);
    EXPECT_EQ(shot().range, 100);
    EXPECT_EQ(shot().speed, 10);
    // Arming does not use the pistol up: both are still in their slots.
    EXPECT_EQ(carriedNames(),
              (std::vector<std::string>{"KEY", "PISTOL", "MEDKIT", "PISTOL", "Empty"}));

    // Every use arms again, with the values of the item used.
    carried().get(1)->damage = 7;
    game->useItem(WEAPON);
    EXPECT_EQ(shot().damage, 7);
    EXPECT_EQ(console(), "");
}

TEST_F(CommandsTest, HealthHealsOnlyBelowFullAndFreesOnlyTheSlotUsed) {
    start();
    carry({KEY, HEALTH, HEALTH});
    struct Step {
        int healthBefore;
        int healthAfter;
        std::vector<std::string> slots;
    };
    // The steps build on each other: health is set anew each time, but the inventory carries over.
    // A medkit gives 20, so 50 becomes 70, while 90 stops at 100 instead of 110. The lower slot is
    // emptied first and the second medkit stays in slot 2.
    const Step steps[] = {
        // At full health no item heals, so none is used.
        {100, 100, {"KEY", "MEDKIT", "MEDKIT", "Empty", "Empty"}},
        {50, 70, {"KEY", "Empty", "MEDKIT", "Empty", "Empty"}},
        // Capped at the maximum.
        {90, 100, {"KEY", "Empty", "Empty", "Empty", "Empty"}},
        // Nothing left to heal with.
        {60, 60, {"KEY", "Empty", "Empty", "Empty", "Empty"}},
    };
    for (const Step& s : steps) {
        player().health = s.healthBefore;
        game->useItem(HEALTH);
        EXPECT_EQ(player().health, s.healthAfter) << "from " << s.healthBefore;
        EXPECT_EQ(carriedNames(), s.slots) << "from " << s.healthBefore;
    }
    EXPECT_EQ(console(), "");
}

TEST_F(CommandsTest, KeyIsUsedAndStaysAndNothingElseHappens) {
    start();
    carry({HEALTH, KEY});
    // Below full health, with a medkit in the slot before the key, a use that picked the wrong
    // item would show as healing or as a lost medkit.
    player().health = 50;
    game->useItem(KEY);
    EXPECT_EQ(player().health, 50);
    EXPECT_FALSE(shot().armed);
    EXPECT_EQ(carriedNames(),
              (std::vector<std::string>{"MEDKIT", "KEY", "Empty", "Empty", "Empty"}));

    // No weapon carried: nothing to arm with.
    game->useItem(WEAPON);
    EXPECT_FALSE(shot().armed);
    EXPECT_EQ(console(), "");
}

TEST_F(CommandsTest, DeadPlayerUsesNothing) {
    start();
    carry({WEAPON, HEALTH});
    // He dies only after the items are in his slots. At health 0 a medkit would have room to heal,
    // so the unchanged health shows that death alone stops it.
    killPlayer();
    game->useItem(WEAPON);
    game->useItem(HEALTH);
    EXPECT_FALSE(shot().armed);
    EXPECT_EQ(player().health, 0);
    EXPECT_EQ(carriedNames(),
              (std::vector<std::string>{"PISTOL", "MEDKIT", "Empty", "Empty", "Empty"}));
}

TEST_F(CommandsTest, ReviveRaisesTheAreasBadGuysWhoKeepTheirDeadPicture) {
    start(areaCounts(2, 0, 0));
    BadGuy& fallen = *home().badGuys[0];
    BadGuy& hidden = *home().badGuys[1];
    fallen.setPosition(300, 300);
    // One bad guy is truly dead and has been given his dead picture by isAlive(). The other is
    // only wounded and hidden, so he never gets that picture.
    fallen.health = -4;
    fallen.isAlive();
    hidden.setPosition(300, 500);
    hidden.visible = false;
    hidden.health = 50;
    console();

    // In an area without bad guys reviving does nothing, here or elsewhere.
    player().screenX = 1;
    // The player stands in area 1,0 here, so the bad guys of area 0,0 must stay as they are.
    game->reviveBadGuys();
    EXPECT_EQ(fallen.health, -4);
    EXPECT_FALSE(hidden.visible);
    player().screenX = 0;

    game->reviveBadGuys();
    EXPECT_EQ(fallen.health, 100);
    EXPECT_TRUE(fallen.visible);
    EXPECT_TRUE(fallen.deadImageSet);
    EXPECT_EQ(hidden.health, 100);
    EXPECT_TRUE(hidden.visible);

    // Alive again for the next update: it chases the player at (655, 55).
    game->draws = steadyChase(10);
    game->update();
    // One update moves him 2 pixels on each axis towards the player, right and up: from 300,300 to
    // 302,298.
    EXPECT_EQ(fallen.x, 302);
    EXPECT_EQ(fallen.y, 298);
    // The frame is drawn afresh, sprites after tiles, so the pixels read below show the sprites
    // where the update left them.
    game->clearScreen();
    game->drawTiles();
    game->drawSprites();
    // Read one pixel in from each corner. The revived one still shows the dead picture because
    // deadImageSet stays true, while the one who was only hidden shows the living one.
    EXPECT_TRUE(sameColour(game->screen, fallen.x + 1, fallen.y + 1, art::badGuyDead));
    EXPECT_TRUE(sameColour(game->screen, hidden.x + 1, hidden.y + 1, art::badGuy));
    EXPECT_EQ(console(), "");
}

TEST_F(CommandsTest, InventoriesArePrintedExactly) {
    start(areaCounts(0, 0, 2));
    carry({HEALTH});
    game->printInventories();
    // The count has no line break after it, so the first item's name follows on the same line. The
    // player's part lists all five slots, free ones included.
    EXPECT_EQ(console(),
              "\n\nAREA INVENTORY\n-------------------\n"
              "\nNumSlotsFound (0, 0): 2" +
                  itemLines("PISTOL", WEAPON, 5) + itemLines("GRAVEYARD KEY", KEY, 0) +
                  "\n\n\nINVENTORY:\n--------------------\n" + itemLines("MEDKIT", HEALTH, 0) +
                  itemLines("Empty", EMPTY, 0) + itemLines("Empty", EMPTY, 0) +
                  itemLines("Empty", EMPTY, 0) + itemLines("Empty", EMPTY, 0));
}

TEST_F(CommandsTest, InventoriesOfAnAreaWithoutSlots) {
    start();
    player().screenX = 2;
    player().screenY = 1;
    game->printInventories();
    std::string empties;
    // The area's heading and a count of 0 are printed even without slots, and the player's five
    // empty slots still follow.
    for (int slot = 0; slot < 5; ++slot) {
        empties += itemLines("Empty", EMPTY, 0);
    }
    EXPECT_EQ(console(),
              "\n\nAREA INVENTORY\n-------------------\n\nNumSlotsFound (2, 1): 0"
              "\n\n\nINVENTORY:\n--------------------\n" +
                  empties);
}
