#include <cstdlib>
#include <string>

#include "HomeAreaTest.h"
#include "shell/Input.h"

using namespace testsupport;

// The home area's NPCs stand at (0, 0).
class DrawingTest : public HomeAreaTest {
  protected:
    void expectColour(int x, int y, Rgb colour, const char* what) {
        const Rgb seen = pixelAt(game->screen, x, y);
        EXPECT_TRUE(sameColour(game->screen, x, y, colour))
            << what << " at " << x << ", " << y << ": seen " << int(seen.r) << ", " << int(seen.g)
            << ", " << int(seen.b);
    }

    static void expectSize(Sprite& sprite, int w, int h, const char* what) {
        EXPECT_EQ(sprite.getBox()->w, w) << what;
        EXPECT_EQ(sprite.getBox()->h, h) << what;
    }
};

TEST_F(DrawingTest, EachDrawCoversTheOnesBeforeIt) {
    start(areaCounts(1, 2, 2), npcAt(0, 0, "Hello"));
    // One stack per neighbouring pair of draws: shot under item, item under
    // player, player under bad guy, bad guy under NPC, NPC under indicator.
    shot().visible = true;
    shot().setPosition(95, 100);
    lying(0).setPosition(100, 100);
    lying(1).setPosition(300, 300);
    player().setPosition(305, 305);
    badGuy(0).setPosition(320, 320);
    npc(0).setPosition(335, 335);
    game->collisionIndicator->visible = true;
    drawFrame();

    expectColour(96, 102, art::projectile, "shot alone");
    expectColour(100, 102, art::weapon, "pistol over the shot");
    expectColour(302, 302, art::key, "key alone");
    expectColour(306, 306, art::player, "player over the key");
    expectColour(321, 321, art::badGuy, "bad guy over the player");
    expectColour(333, 333, art::badGuy, "bad guy alone");
    expectColour(336, 336, art::npc, "NPC over the bad guy");
    expectColour(10, 10, art::npc, "NPC in the corner");
    expectColour(2, 2, art::test, "indicator over the NPC");
    expectColour(500, 500, tileColour(0), "tiles under it all");
}

TEST_F(DrawingTest, HiddenShotItemsAndIndicatorAreNotDrawnTheRestAlways) {
    start(areaCounts(2, 1, 2), npcAt(0, 0, "Hello"));
    shot().setPosition(100, 100);
    lying(0).setPosition(200, 200);
    lying(0).visible = false;
    // Slot 1 taken: its invisible filler lies at (0, 0).
    home().items->remove(1);
    badGuy(0).setPosition(400, 400);
    badGuy(0).visible = false;
    badGuy(1).setPosition(450, 400);
    badGuy(1).health = 0;
    badGuy(1).isAlive();
    npc(0).setPosition(500, 400);
    npc(0).visible = false;
    player().setPosition(600, 400);
    player().visible = false;
    drawFrame();

    expectColour(101, 101, tileColour(0), "hidden shot");
    expectColour(201, 201, tileColour(0), "hidden pistol");
    expectColour(0, 0, tileColour(0), "filler of a taken slot");
    expectColour(2, 2, tileColour(0), "hidden indicator");
    expectColour(401, 401, art::badGuy, "bad guy, visible flag down");
    expectColour(451, 401, art::badGuyDead, "dead bad guy");
    expectColour(501, 401, art::npc, "NPC, visible flag down");
    expectColour(601, 401, art::player, "player, visible flag down");
}

TEST_F(DrawingTest, EveryBlitWritesTheDrawnSizeIntoTheSpritesOwnBox) {
    start(areaCounts(2, 1, 2), npcAt(0, 0, "Hello"));
    home().items->remove(1);
    badGuy(0).setPosition(400, 400);
    badGuy(1).setPosition(1010, 760);
    shot().visible = true;
    shot().setPosition(100, 100);
    game->collisionIndicator->visible = true;
    for (Sprite* s : {static_cast<Sprite*>(&player()), static_cast<Sprite*>(&badGuy(0)),
                      static_cast<Sprite*>(&npc(0)), static_cast<Sprite*>(&lying(0)),
                      static_cast<Sprite*>(&shot())}) {
        expectSize(*s, 0, 0, "before any draw");
    }

    drawFrame();
    expectSize(player(), art::playerSize, art::playerSize, "player");
    expectSize(badGuy(0), art::badGuySize, art::badGuySize, "bad guy");
    expectSize(badGuy(1), 1024 - 1010, 768 - 760, "bad guy cut by the screen's edges");
    expectSize(npc(0), art::npcSize, art::npcSize, "NPC");
    expectSize(lying(0), art::itemSize, art::itemSize, "pistol");
    expectSize(shot(), art::projectileSize, art::projectileSize, "shot");
    expectSize(*game->collisionIndicator, art::testSize, art::testSize, "indicator");
    expectSize(lying(1), 0, 0, "filler, never drawn");

    // A sprite that is not drawn keeps the size of its last draw; a new
    // picture has no size until it is drawn.
    shot().visible = false;
    shot().setPosition(200, 200);
    player().hurt(1);
    expectSize(player(), 0, 0, "player with his new picture");
    drawFrame();
    expectSize(shot(), art::projectileSize, art::projectileSize, "hidden shot");
    expectSize(player(), art::playerSize, art::playerSize, "player drawn again");
}

TEST_F(DrawingTest, FirstShotHasNoSizeUntilTheDrawOfTheFrameItWasFiredIn) {
    start(areaCounts(1, 0, 0), npcAt(0, 0, "Hello"));
    InventoryItem pistol("PISTOL", WEAPON, 0, 0, true);
    player().inventory->add(pistol);
    game->useItem(WEAPON);
    badGuy(0).setPosition(700, 500);
    drawFrame();

    // The bad guy steps to x 423, three pixels right of where the shot lands
    // in this frame: a drawn shot would reach it, a shot of no size does not.
    player().setPosition(380, 300);
    player().move(RIGHT);
    badGuy(0).setPosition(425, 300);
    game->draws = steadyChase(10);
    pressKey(SDLK_SPACE);
    handleEvents(&restart, &quit);
    game->update();
    EXPECT_TRUE(shot().visible);
    EXPECT_EQ(shot().x, 420);
    expectSize(shot(), 0, 0, "shot in its first update");
    EXPECT_EQ(badGuy(0).health, 100);
    drawFrame();
    expectSize(shot(), art::projectileSize, art::projectileSize, "shot after its first draw");

    // Next frame it meets the bad guy.
    runFrames(1);
    EXPECT_EQ(badGuy(0).health, 95);
    EXPECT_FALSE(shot().visible);

    // Fired again, it keeps its size from the start.
    pressKey(SDLK_SPACE);
    handleEvents(&restart, &quit);
    game->update();
    expectSize(shot(), art::projectileSize, art::projectileSize, "shot fired again");
}
