/*
 * Checks the player's state, picture and console output together, first on players built directly,
 * then on the one the Engine holds. Reading the console also empties it, so each expectation
 * covers only what was printed since the previous read, and an expected "" proves that nothing was
 * loaded or reported in between. Asking whether the player is alive is not a plain query: that
 * call brings negative health up to 0 and loads the dead picture. Several tests therefore depend
 * on exactly when it is first made.
 */
#include <cstdio>
#include <memory>
#include <string>

#include "SpriteScene.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "sprites/Player.h"

using namespace testsupport;

namespace {

// The first digit follows the player's error flag: 0 here, 1 once a load has failed. It stays 1
// even for a later change to a picture that does exist.
const std::string hurtLines = "Setting sprite: player_hurt.bmp\nSpriteError = 0...1\n";
const std::string deadLines = "Setting sprite: player_dead.bmp\nSpriteError = 0...1\n";
const std::string normalLines = "Setting sprite: player.bmp\nSpriteError = 0...1\n";

}  // namespace

class PlayerTest : public SpriteScene {
  protected:
    // Each call gives a separate player, so the table-driven tests start every case with full
    // health and cleared flags.
    std::unique_ptr<Player> makePlayer(int x, int y) {
        return std::make_unique<Player>("player.bmp", x, y, true);
    }

    // Health gone and the dead picture showing, console drained.
    void kill(Player& player) {
        // Setting health alone changes no picture; the isAlive() call below does that and prints
        // deadLines. A failing ASSERT here leaves only this helper, and the calling test runs on.
        player.health = 0;
        ASSERT_FALSE(player.isAlive());
        ASSERT_EQ(console(), deadLines);
    }
};

TEST_F(PlayerTest, StartsWithFullHealthFacingLeftInTheFirstArea) {
    auto player = makePlayer(655, 55);
    EXPECT_FALSE(player->error);
    EXPECT_TRUE(player->visible);
    EXPECT_EQ(player->x, 655);
    EXPECT_EQ(player->y, 55);
    EXPECT_EQ(player->health, 100);
    EXPECT_EQ(player->maxHealth, 100);
    EXPECT_EQ(player->screenX, 0);
    EXPECT_EQ(player->screenY, 0);
    EXPECT_FALSE(player->isHurt);
    EXPECT_EQ(player->direction, LEFT);
    EXPECT_EQ(player->speed, 20);
    EXPECT_EQ(player->getSpeed(), 20);
    EXPECT_EQ(player->prevX, 655);
    EXPECT_EQ(player->prevY, 55);
    EXPECT_FALSE(player->hurtImageSet);
    EXPECT_FALSE(player->deadImageSet);
    EXPECT_EQ(player->getHealthString(), "Health: 100");
    EXPECT_TRUE(player->isAlive());
    EXPECT_TRUE(shows(*player, art::player));

    // ASSERT rather than EXPECT, because the pointer is dereferenced right after and a null one
    // would crash the whole run.
    ASSERT_NE(player->inventory, nullptr);
    ASSERT_EQ(player->inventory->getCapacity(), 5);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(player->inventory->get(slot)->name, "Empty") << slot;
        EXPECT_EQ(player->inventory->get(slot)->type, EMPTY) << slot;
    }

    // The projectile exists from the start, with its picture loaded, but stays unarmed and hidden.
    ASSERT_NE(player->weapon, nullptr);
    Projectile& shot = *player->weapon;
    EXPECT_FALSE(shot.armed);
    EXPECT_FALSE(shot.isVisible());
    EXPECT_EQ(shot.x, 0);
    EXPECT_EQ(shot.y, 0);
    EXPECT_TRUE(shows(shot, art::projectile));
    // The first load of a picture is silent; only later changes print the "Setting sprite" lines.
    EXPECT_EQ(console(), "");
}

// Only the position is clamped to 0 at the left and top. prevX and prevY take the raw arguments,
// so the two pairs can differ before any move.
TEST_F(PlayerTest, RemembersTheUnclampedStartAsHisPreviousPosition) {
    auto player = makePlayer(-30, -40);
    EXPECT_EQ(player->x, 0);
    EXPECT_EQ(player->y, 0);
    EXPECT_EQ(player->prevX, -30);
    EXPECT_EQ(player->prevY, -40);
}

TEST_F(PlayerTest, MoveStepsBySpeedWithoutAnUpperBound) {
    struct Case {
        int fromX, fromY;
        int direction;
        int toX, toY;
    };
    // A step is 20, so RIGHT from x 100 gives 120. LEFT from x 10 would give -10 and stops at 0;
    // UP from y 5 would give -15 and stops at 0. Right and down have no such stop: 960 becomes
    // 980. Leaving an area relies on that overshoot, as when the scenario test walks to 955, past
    // the edge at 948.
    const Case cases[] = {
        {100, 200, RIGHT, 120, 200}, {100, 200, LEFT, 80, 200},  {100, 200, DOWN, 100, 220},
        {100, 200, UP, 100, 180},    {10, 200, LEFT, 0, 200},    {100, 5, UP, 100, 0},
        {960, 600, RIGHT, 980, 600}, {960, 600, DOWN, 960, 620},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.fromX) + "," + std::to_string(c.fromY) +
                     " direction " + std::to_string(c.direction));
        auto player = makePlayer(c.fromX, c.fromY);
        player->move(c.direction);
        EXPECT_EQ(player->x, c.toX);
        EXPECT_EQ(player->y, c.toY);
        // The box keeps its own coordinates, so each move has to update both it and x, y.
        EXPECT_EQ(player->getBox()->x, c.toX);
        EXPECT_EQ(player->getBox()->y, c.toY);
        EXPECT_EQ(player->direction, c.direction);
        // The remembered position is where the step began, also when the step was cut short: x 10
        // is kept for the move that ends at 0.
        EXPECT_EQ(player->prevX, c.fromX);
        EXPECT_EQ(player->prevY, c.fromY);
    }
    EXPECT_EQ(console(), "");
}

// Only one earlier position is kept. The DOWN step replaces (100, 100) with (120, 100), so the
// RIGHT step can no longer be undone.
TEST_F(PlayerTest, MoveBackReturnsToWhereTheLastStepBegan) {
    auto player = makePlayer(100, 100);
    player->move(RIGHT);
    player->move(DOWN);
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->y, 120);
    player->moveBack();
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->y, 100);
    EXPECT_EQ(player->getBox()->y, 100);
    // A second step back stays there; the facing is kept.
    player->moveBack();
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->y, 100);
    EXPECT_EQ(player->direction, DOWN);
    EXPECT_EQ(console(), "");
}

// Only the axis of travel gets a new coordinate; the other is carried over. RIGHT from (500, 300)
// enters at (40, 300), and UP enters at (500, 569).
TEST_F(PlayerTest, ChangeScreenEntersTheNeighbourAtTheOppositeEdge) {
    struct Case {
        int direction;
        const char* line;
        int screenX, screenY;
        int x, y;
    };
    // From (500, 300) in area column 1, row 1.
    const Case cases[] = {
        {RIGHT, "moving player screen right\n", 2, 1, 40, 300},
        {LEFT, "moving player screen left\n", 0, 1, 928, 300},
        {DOWN, "moving player screen down\n", 1, 2, 500, 40},
        {UP, "moving player screen up\n", 1, 0, 500, 569},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        auto player = makePlayer(500, 300);
        player->screenX = 1;
        player->screenY = 1;
        // Starts him facing another way than the expected one, so the direction check below can
        // pass only if changeScreen turned him.
        player->direction = c.direction == LEFT ? RIGHT : LEFT;
        player->changeScreen(c.direction);
        EXPECT_EQ(console(), c.line);
        EXPECT_EQ(player->screenX, c.screenX);
        EXPECT_EQ(player->screenY, c.screenY);
        EXPECT_EQ(player->x, c.x);
        EXPECT_EQ(player->y, c.y);
        EXPECT_EQ(player->getBox()->x, c.x);
        EXPECT_EQ(player->getBox()->y, c.y);
        EXPECT_EQ(player->direction, c.direction);
        // The previous position has to move along with him. If it still held a spot from the old
        // area, a collision on the first frame would throw him across the new one.
        EXPECT_EQ(player->prevX, c.x);
        EXPECT_EQ(player->prevY, c.y);
        // A step back right after the change stays at the entry point.
        player->moveBack();
        EXPECT_EQ(player->x, c.x);
        EXPECT_EQ(player->y, c.y);
    }
}

// Two flags work together: isHurt marks the state, while hurtImageSet records that the picture was
// really loaded and keeps further hits from loading it again.
TEST_F(PlayerTest, HurtShowsTheHurtPictureOnceUntilRestored) {
    auto player = makePlayer(300, 200);
    player->hurt(10);
    EXPECT_EQ(console(), hurtLines);
    EXPECT_EQ(player->health, 90);
    EXPECT_TRUE(player->isHurt);
    EXPECT_TRUE(player->hurtImageSet);
    EXPECT_TRUE(shows(*player, art::playerHurt));

    // Further hits before restoreImage load nothing and print nothing.
    player->hurt(10);
    player->hurt(1);
    EXPECT_EQ(console(), "");
    // 100 - 10 - 10 - 1: hits count in full while the hurt picture is already showing, and
    // restoring the picture gives no health back.
    EXPECT_EQ(player->health, 79);
    EXPECT_TRUE(shows(*player, art::playerHurt));

    player->restoreImage();
    EXPECT_EQ(console(), normalLines);
    EXPECT_FALSE(player->isHurt);
    EXPECT_FALSE(player->hurtImageSet);
    EXPECT_EQ(player->health, 79);
    EXPECT_TRUE(shows(*player, art::player));

    // The next hit shows the hurt picture again.
    player->hurt(1);
    EXPECT_EQ(console(), hurtLines);
    EXPECT_TRUE(shows(*player, art::playerHurt));
}

// The file name given to the constructor plays no part in restoring, and the player need not have
// been hurt for the picture to be replaced.
TEST_F(PlayerTest, RestoreImageAlwaysLoadsPlayerBmp) {
    Player player("npc.bmp", 300, 200, true);
    ASSERT_TRUE(shows(player, art::npc));
    player.restoreImage();
    EXPECT_EQ(console(), normalLines);
    EXPECT_TRUE(shows(player, art::player));
}

TEST_F(PlayerTest, HealUpToMaxHealthOnlyWhileAliveAndHurt) {
    struct Case {
        int health;
        int amount;
        bool healed;
        int after;
        std::string output;
    };
    // 90 + 20 and 81 + 20 are both capped at 100, while 50 + 20 gives 70. At full health the
    // result is false, which lets a caller keep the medkit. In the last two cases the alive check
    // runs first: it raises -5 to 0, loads the dead picture and refuses the healing.
    const Case cases[] = {
        {100, 20, false, 100, ""},    {90, 20, true, 100, ""},       {50, 20, true, 70, ""},
        {99, 1, true, 100, ""},       {81, 20, true, 100, ""},       {1, 200, true, 100, ""},
        {0, 20, false, 0, deadLines}, {-5, 20, false, 0, deadLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("health " + std::to_string(c.health) + " heal " + std::to_string(c.amount));
        auto player = makePlayer(300, 200);
        player->health = c.health;
        EXPECT_EQ(player->heal(c.amount), c.healed);
        EXPECT_EQ(player->health, c.after);
        EXPECT_EQ(console(), c.output);
    }
}

TEST_F(PlayerTest, HealthStringShowsTheCurrentHealth) {
    auto player = makePlayer(300, 200);
    EXPECT_EQ(player->getHealthString(), "Health: 100");
    player->hurt(150);
    EXPECT_EQ(player->getHealthString(), "Health: -50");
    // Called for its side effect: it turns the -50 into 0.
    player->isAlive();
    EXPECT_EQ(player->getHealthString(), "Health: 0");
}

// A hit only subtracts and shows the hurt picture, so 100 - 150 stays at -50. Clamping to 0 and
// the change to the dead picture wait for isAlive().
TEST_F(PlayerTest, DeadlyHitLeavesNegativeHealthUntilTheNextAliveCheck) {
    auto player = makePlayer(300, 200);
    player->hurt(150);
    EXPECT_EQ(player->health, -50);
    EXPECT_TRUE(shows(*player, art::playerHurt));
    EXPECT_EQ(console(), hurtLines);

    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(player->health, 0);
    EXPECT_TRUE(player->deadImageSet);
    EXPECT_TRUE(shows(*player, art::playerDead));
    EXPECT_EQ(console(), deadLines);

    // The dead picture is loaded once.
    EXPECT_FALSE(player->isAlive());
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(player->health, 0);
    EXPECT_EQ(console(), "");
}

TEST_F(PlayerTest, DeadPlayerIgnoresEveryCommand) {
    auto player = makePlayer(100, 100);
    // This step makes prevX (100) differ from x (120). Without it, a moveBack() that wrongly
    // worked on a dead player would go unnoticed.
    player->move(RIGHT);
    kill(*player);
    ASSERT_EQ(player->x, 120);
    ASSERT_EQ(player->prevX, 100);

    // Each command is checked on its own: a later alive check would set
    // health back to 0 and hide a hit that got through.
    player->move(DOWN);
    EXPECT_EQ(player->x, 120);
    EXPECT_EQ(player->y, 100);
    EXPECT_EQ(player->prevY, 100);
    EXPECT_EQ(player->direction, RIGHT);
    player->changeScreen(UP);
    EXPECT_EQ(player->screenY, 0);
    EXPECT_EQ(player->y, 100);
    EXPECT_EQ(player->direction, RIGHT);
    player->moveBack();
    EXPECT_EQ(player->x, 120);
    player->hurt(10);
    EXPECT_EQ(player->health, 0);
    EXPECT_FALSE(player->isHurt);
    EXPECT_FALSE(player->heal(20));
    EXPECT_EQ(player->health, 0);
    player->restoreImage();
    // Covers all the commands above: no "moving player screen" line from changeScreen, and no
    // reload of the dead picture by their alive checks.
    EXPECT_EQ(console(), "");
    EXPECT_TRUE(shows(*player, art::playerDead));

    // Questions are still answered.
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(player->getSpeed(), 20);
    EXPECT_EQ(player->getHealthString(), "Health: 0");
}

TEST_F(PlayerTest, MissingDeadPictureIsTriedAgainAtEveryCheck) {
    // Construction does not read this file, so the failure first shows at the first alive check.
    std::remove("player_dead.bmp");
    const std::string retry = "Setting sprite: player_dead.bmp\nSpriteError = 1...1\n";
    auto player = makePlayer(300, 200);
    player->health = 0;
    EXPECT_FALSE(player->isAlive());
    // The "Unable to load" line comes only with the first failure. After that the error flag is
    // set, and further tries print just the two retry lines.
    EXPECT_EQ(console(),
              "SetSprite: Unable to load bitmap: Couldn't open player_dead.bmp\n" + retry);
    EXPECT_TRUE(player->error);
    // This flag stays false because nothing was loaded, which is why every later check tries
    // again. The normal picture stays on the dead player.
    EXPECT_FALSE(player->deadImageSet);
    EXPECT_TRUE(shows(*player, art::player));

    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(console(), retry);
    EXPECT_FALSE(player->isAlive());
    EXPECT_EQ(console(), retry);

    // Every command asks first, and so tries once more.
    player->move(RIGHT);
    EXPECT_EQ(console(), retry);
    EXPECT_FALSE(player->heal(10));
    EXPECT_EQ(console(), retry);
    EXPECT_EQ(player->x, 300);
    EXPECT_TRUE(shows(*player, art::player));
}

TEST_F(PlayerTest, MissingHurtPictureKeepsTheNormalOne) {
    std::remove("player_hurt.bmp");
    const std::string retry = "Setting sprite: player_hurt.bmp\nSpriteError = 1...1\n";
    auto player = makePlayer(300, 200);
    player->hurt(10);
    EXPECT_EQ(console(),
              "SetSprite: Unable to load bitmap: Couldn't open player_hurt.bmp\n" + retry);
    EXPECT_TRUE(player->error);
    // The hit itself does not depend on the picture: health drops and isHurt is set; only
    // hurtImageSet stays false.
    EXPECT_EQ(player->health, 90);
    EXPECT_TRUE(player->isHurt);
    EXPECT_FALSE(player->hurtImageSet);
    EXPECT_TRUE(shows(*player, art::player));

    // Every later hit tries again and prints only the two lines.
    player->hurt(10);
    EXPECT_EQ(console(), retry);
    EXPECT_EQ(player->health, 80);

    // Restoring still clears the hurt state; its picture change only prints.
    player->restoreImage();
    // The digit is 1 although player.bmp exists, since the error left by the failed load is not
    // cleared.
    EXPECT_EQ(console(), "Setting sprite: player.bmp\nSpriteError = 1...1\n");
    EXPECT_FALSE(player->isHurt);
    EXPECT_FALSE(player->hurtImageSet);
    player->hurt(10);
    EXPECT_EQ(console(), retry);
    EXPECT_TRUE(shows(*player, art::player));
}

// The player the Engine makes and remakes.

class PlayerInEngineTest : public StartedGameTest {
  protected:
    // The standing sprites as createSprites leaves them.
    void expectFreshSprites() {
        // Fetched from the game on each call, so the same checks serve after a restart as well as
        // at start-up.
        Player& player = *game->player;
        EXPECT_EQ(player.x, 655);
        EXPECT_EQ(player.y, 55);
        EXPECT_EQ(player.prevX, 655);
        EXPECT_EQ(player.prevY, 55);
        EXPECT_TRUE(player.visible);
        EXPECT_FALSE(player.error);
        EXPECT_EQ(player.health, 100);
        EXPECT_FALSE(player.isHurt);
        EXPECT_FALSE(player.hurtImageSet);
        EXPECT_FALSE(player.deadImageSet);
        EXPECT_EQ(player.direction, LEFT);
        EXPECT_EQ(player.screenX, 0);
        EXPECT_EQ(player.screenY, 0);
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(player.inventory->get(slot)->type, EMPTY) << slot;
        }
        EXPECT_FALSE(player.weapon->armed);
        EXPECT_FALSE(player.weapon->isVisible());
        EXPECT_TRUE(drawnAs(game->screen, player, art::player));

        for (auto& messenger : game->messengers) {
            ASSERT_NE(messenger, nullptr);
            EXPECT_FALSE(messenger->visible);
            // Messengers have neither picture nor box, so code handling them must not dereference
            // either.
            EXPECT_EQ(messenger->getImage(), nullptr);
            EXPECT_EQ(messenger->getBox(), nullptr);
        }
        EXPECT_NE(game->messengers[0], game->messengers[1]);
        EXPECT_TRUE(game->tileSheet->visible);
        EXPECT_FALSE(game->collisionIndicator->visible);
    }
};

TEST_F(PlayerInEngineTest, StartUpMakesThePlayerAndTwoMessengers) {
    expectFreshSprites();
}

TEST_F(PlayerInEngineTest, RestartGivesAFreshPlayerAndStandingSprites) {
    // Use this reference only up to restart(); the checks afterwards look at game->player anew.
    Player& old = *game->player;
    old.move(DOWN);
    // Leaves him at 70. A deadly hit would make the changeScreen below do nothing, and the test
    // would disturb less than it seems to.
    old.hurt(30);
    old.changeScreen(RIGHT);
    old.weapon->setWeapon(5, 100, 10);
    old.weapon->fire(old.x, old.y, old.direction);
    InventoryItem key("GRAVEYARD KEY", KEY, 0, 0, true);
    old.inventory->add(key);
    game->messengers[0]->visible = true;
    game->messengers[1]->visible = true;
    game->collisionIndicator->visible = true;
    game->tileSheet->visible = false;
    // Proves that the hurt picture was showing before the restart, so finding the normal one later
    // means something.
    ASSERT_TRUE(drawnAs(game->screen, old, art::playerHurt));
    console();

    game->restart();
    // Compares just the six characters of "done!\n"; whatever restart() prints after them is left
    // open.
    EXPECT_EQ(console().substr(0, 6), "done!\n");
    expectFreshSprites();
}
