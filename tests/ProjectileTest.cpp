/*
 * Follows one shot from arming through firing and stepping until it is hidden. Every test gets a
 * fresh shot at (0, 0) and drives it in the order setWeapon, fire, move, because an unarmed shot
 * neither fires nor moves. Two places are compared throughout: the shot's own x and y, and the box
 * from getBox. They agree while the shot flies and part on the step that leaves the range. Most
 * shots are fired from (500, 300), far enough from the edges that nothing is clamped to 0.
 */
#include <memory>
#include <string>

#include "SpriteScene.h"
#include "common/GameCodes.h"
#include "sprites/Projectile.h"

using namespace testsupport;

class ProjectileTest : public SpriteScene {
  protected:
    // The scene is up before the shot is made and, in TearDown, goes only after the shot is gone,
    // so the shot lives entirely within the scene's lifetime.
    void SetUp() override {
        SpriteScene::SetUp();
        // The player's shot as the player makes it.
        shot = std::make_unique<Projectile>("projectile.bmp", 0, 0, false);
    }
    void TearDown() override {
        shot.reset();
        SpriteScene::TearDown();
    }

    std::unique_ptr<Projectile> shot;

    // A weapon item's values.
    void armWithPistol() { shot->setWeapon(5, 100, 10); }

    // Holds only while position and box agree. The step that leaves the range moves x and y but
    // not the box, so the range test compares the two separately there.
    void expectAt(int x, int y) {
        EXPECT_EQ(shot->x, x);
        EXPECT_EQ(shot->y, y);
        EXPECT_EQ(shot->getBox()->x, x);
        EXPECT_EQ(shot->getBox()->y, y);
    }
};

TEST_F(ProjectileTest, StartsUnarmedAndHidden) {
    EXPECT_FALSE(shot->armed);
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(shot->direction, LEFT);
    EXPECT_EQ(shot->getDamage(), 0);
    EXPECT_EQ(shot->speed, 0);
    EXPECT_EQ(shot->range, 0);
    EXPECT_TRUE(shows(*shot, art::projectile));
}

TEST_F(ProjectileTest, UnarmedShotNeitherFiresNorMoves) {
    // RIGHT differs from the initial LEFT, so a refused call that still changed the direction
    // would show.
    shot->fire(500, 300, RIGHT);
    EXPECT_FALSE(shot->isVisible());
    EXPECT_EQ(shot->direction, LEFT);
    expectAt(0, 0);

    // Even made visible by hand, an unarmed shot does not move (with range 0
    // an armed one would be hidden by its first step).
    shot->setPosition(50, 60);
    shot->visible = true;
    shot->move();
    EXPECT_TRUE(shot->isVisible());
    expectAt(50, 60);
    EXPECT_EQ(console(), "");
}

TEST_F(ProjectileTest, EveryWeaponUseArmsAgainWithItsValues) {
    armWithPistol();
    EXPECT_TRUE(shot->armed);
    EXPECT_EQ(shot->getDamage(), 5);
    EXPECT_EQ(shot->range, 100);
    EXPECT_EQ(shot->speed, 10);
    EXPECT_FALSE(shot->isVisible());
    // All three values differ from the first set, so one kept over from the first call would show.
    shot->setWeapon(7, 30, 4);
    EXPECT_TRUE(shot->armed);
    EXPECT_EQ(shot->getDamage(), 7);
    EXPECT_EQ(shot->range, 30);
    EXPECT_EQ(shot->speed, 4);
}

TEST_F(ProjectileTest, FireStartsBesideTheShooterByDirection) {
    struct Case {
        int direction;
        int startX, startY;
    };
    // The start depends on the speed, here 10. RIGHT and LEFT start one speed to the side and one
    // speed down, DOWN half a speed right and two speeds down, UP half a speed right at the
    // shooter's own height.
    const Case cases[] = {
        {RIGHT, 510, 310},
        {LEFT, 490, 310},
        {DOWN, 505, 320},
        {UP, 505, 300},
    };
    armWithPistol();
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction));
        // Hidden by hand, so that it is this call of fire that makes the shot visible and not the
        // case before.
        shot->visible = false;
        shot->fire(500, 300, c.direction);
        EXPECT_TRUE(shot->isVisible());
        EXPECT_EQ(shot->direction, c.direction);
        EXPECT_EQ(shot->startX, c.startX);
        EXPECT_EQ(shot->startY, c.startY);
        expectAt(c.startX, c.startY);
        EXPECT_TRUE(shows(*shot, art::projectile));
    }
}

TEST_F(ProjectileTest, HalfSpeedTruncatesTowardZero) {
    struct Case {
        int speed;
        int direction;
        int startX, startY;
    };
    // Only DOWN and UP halve the speed, for x: 7 / 2 is 3 and -7 / 2 is -3, giving 503 and 497,
    // where rounding down would give 496. Speeds 1 and -1 halve to 0 and leave x at 500.
    const Case cases[] = {
        {7, DOWN, 503, 314}, {7, UP, 503, 300},  {-7, DOWN, 497, 286},  {-7, UP, 497, 300},
        {1, DOWN, 500, 302}, {-1, UP, 500, 300}, {-3, RIGHT, 497, 297}, {-3, LEFT, 503, 297},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " direction " +
                     std::to_string(c.direction));
        shot->setWeapon(5, 100, c.speed);
        shot->fire(500, 300, c.direction);
        EXPECT_EQ(shot->startX, c.startX);
        EXPECT_EQ(shot->startY, c.startY);
        expectAt(c.startX, c.startY);
    }
}

TEST_F(ProjectileTest, FliesUntilTheBoundOfItsRangeOnEachAxis) {
    struct Case {
        int direction;
        int stepX, stepY;
    };
    const Case directions[] = {{RIGHT, 10, 0}, {LEFT, -10, 0}, {DOWN, 0, 10}, {UP, 0, -10}};
    // The bound itself is out of range: with range 100 and speed 10 the
    // ninth step (90) still flies and the tenth (100) hides the shot->
    struct Range {
        int range;
        int stepsInRange;
    };
    // The steps in range are the largest count whose distance, at 10 a step, stays strictly below
    // the range. With 91 the ninth step, at 90, still flies; with 90 that same step hides the
    // shot.
    const Range ranges[] = {{100, 9}, {91, 9}, {90, 8}, {11, 1}, {10, 0}, {1, 0}, {0, 0}};
    for (const Case& d : directions) {
        for (const Range& r : ranges) {
            SCOPED_TRACE("direction " + std::to_string(d.direction) + " range " +
                         std::to_string(r.range));
            // The round before left the shot hidden and beyond its range; arming and firing again
            // is enough to start afresh.
            shot->setWeapon(5, r.range, 10);
            shot->fire(500, 300, d.direction);
            const int startX = shot->startX;
            const int startY = shot->startY;
            for (int step = 1; step <= r.stepsInRange; ++step) {
                shot->move();
                ASSERT_TRUE(shot->isVisible()) << "step " << step;
                expectAt(startX + step * d.stepX, startY + step * d.stepY);
            }
            shot->move();
            EXPECT_FALSE(shot->isVisible());
            // The position took the step; the box stayed at the last
            // position within range.
            const int last = r.stepsInRange;
            // Fired RIGHT with range 100, the shot starts at 510: after the tenth step x is 610
            // while the box is still at 600.
            EXPECT_EQ(shot->x, startX + (last + 1) * d.stepX);
            EXPECT_EQ(shot->y, startY + (last + 1) * d.stepY);
            EXPECT_EQ(shot->getBox()->x, startX + last * d.stepX);
            EXPECT_EQ(shot->getBox()->y, startY + last * d.stepY);

            // A hidden shot stays where it is.
            shot->move();
            EXPECT_EQ(shot->x, startX + (last + 1) * d.stepX);
            EXPECT_EQ(shot->y, startY + (last + 1) * d.stepY);
        }
    }
}

TEST_F(ProjectileTest, StepPastTheLeftEdgeInRangeStopsAtZero) {
    armWithPistol();
    // The start is 15 - 10 = 5. The step to -5 is only 10 away from it, within the range of 100,
    // so the shot stays visible.
    shot->fire(15, 300, LEFT);
    expectAt(5, 310);
    shot->move();
    EXPECT_TRUE(shot->isVisible());
    expectAt(0, 310);
    // Clamped to 0, it is still 15 from its start: in range, stays at 0.
    shot->move();
    EXPECT_TRUE(shot->isVisible());
    expectAt(0, 310);
}

TEST_F(ProjectileTest, StepPastTheTopEdgeInRangeStopsAtZero) {
    armWithPistol();
    // UP starts at the shooter's own y, so the step leads from 4 to -6 and is clamped.
    shot->fire(200, 4, UP);
    expectAt(205, 4);
    shot->move();
    EXPECT_TRUE(shot->isVisible());
    expectAt(205, 0);
}

TEST_F(ProjectileTest, FiredLeftNearTheEdgeKeepsANegativeStart) {
    armWithPistol();
    shot->fire(4, 300, LEFT);
    EXPECT_EQ(shot->startX, -6);
    EXPECT_EQ(shot->startY, 310);
    expectAt(0, 310);
    // Range is counted from the unclamped start: x -10 from 0 is 4 beyond
    // it, so the shot flies on at 0.
    shot->move();
    EXPECT_TRUE(shot->isVisible());
    expectAt(0, 310);
}

TEST_F(ProjectileTest, FiringDuringAFlightStartsAgainFromTheNewPoint) {
    armWithPistol();
    shot->fire(500, 300, RIGHT);
    for (int i = 0; i < 5; ++i) {
        shot->move();
    }
    // The start at 510 plus five steps of 10.
    expectAt(560, 310);

    shot->fire(100, 200, UP);
    EXPECT_TRUE(shot->isVisible());
    EXPECT_EQ(shot->direction, UP);
    EXPECT_EQ(shot->startX, 105);
    EXPECT_EQ(shot->startY, 200);
    expectAt(105, 200);
    // The range counts from the new start: nine steps fly, the tenth hides.
    for (int i = 0; i < 9; ++i) {
        shot->move();
    }
    EXPECT_TRUE(shot->isVisible());
    expectAt(105, 110);
    shot->move();
    EXPECT_FALSE(shot->isVisible());
}
