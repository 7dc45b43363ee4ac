/*
 * Checks how a bad guy moves, dies and comes back to life, with the random numbers behind each
 * move known in advance. A test picks a seed whose opening draws force the wanted move, runs chase
 * on a sequence started from that seed, and compares position, box and facing with values worked
 * out beforehand. Reading one more number afterwards shows how many chase consumed, since a seed
 * repeats its sequence. The tests of death depend on call order: isAlive itself loads the dead
 * picture and prints, and console hands over just the text printed since it was last called.
 */
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "SpriteScene.h"
#include "common/GameCodes.h"
#include "common/RandomDraws.h"
#include "sprites/BadGuy.h"

using namespace testsupport;

namespace {

// What the first isAlive after a death prints when the dead picture loads. It is compared as a
// whole, so any extra output fails the test too.
const std::string deadLines = "Setting sprite: badguy_dead.bmp\nSpriteError = 0...1\n";

// The first `count` numbers of the sequence a seed starts.
std::vector<int> drawsAfter(unsigned seed, int count) {
    RandomDraws sequence(seed);
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(sequence.next());
    }
    return draws;
}

// The first seed whose first five draws fit.
unsigned findSeed(const std::function<bool(const std::vector<int>&)>& fits) {
    for (unsigned seed = 1; seed < 100000; ++seed) {
        if (fits(drawsAfter(seed, 5))) {
            return seed;
        }
    }
    ADD_FAILURE() << "no seed found";
    return 1;
}

// A first draw that is not a multiple of 50 means a steering step, for example 51 (remainder 1). A
// multiple such as 100 starts a jump, whose direction then depends on whether the second draw is
// even.
bool steers(const std::vector<int>& d) {
    return d[0] % 50 != 0;
}
bool jumpsDownRight(const std::vector<int>& d) {
    return d[0] % 50 == 0 && d[1] % 2 == 0;
}
bool jumpsUpLeft(const std::vector<int>& d) {
    return d[0] % 50 == 0 && d[1] % 2 != 0;
}

}  // namespace

class BadGuyTest : public SpriteScene {
  protected:
    // The box is compared along with the position because both must move together on every step,
    // jump and moveBack.
    void expectAt(BadGuy& badGuy, int x, int y) {
        EXPECT_EQ(badGuy.x, x);
        EXPECT_EQ(badGuy.y, y);
        EXPECT_EQ(badGuy.getBox()->x, x);
        EXPECT_EQ(badGuy.getBox()->y, y);
    }
};

TEST_F(BadGuyTest, StartsAliveFacingUp) {
    BadGuy badGuy("badguy.bmp", 200, 150, true);
    EXPECT_FALSE(badGuy.error);
    EXPECT_TRUE(badGuy.visible);
    EXPECT_EQ(badGuy.health, 100);
    EXPECT_EQ(badGuy.getDamage(), 1);
    EXPECT_EQ(badGuy.speed, 2);
    EXPECT_EQ(badGuy.direction, UP);
    EXPECT_FALSE(badGuy.deadImageSet);
    EXPECT_TRUE(badGuy.isAlive());
    expectAt(badGuy, 200, 150);
    EXPECT_TRUE(shows(badGuy, art::badGuy));
    EXPECT_EQ(console(), "");
}

TEST_F(BadGuyTest, SteersOneStepTowardTheTargetOnOneDraw) {
    const unsigned seed = findSeed(steers);
    // The first draw is the one chase uses up; the second is kept to compare with what the
    // sequence gives next.
    const std::vector<int> draws = drawsAfter(seed, 2);
    struct Case {
        int fromX, fromY;
        int targetX, targetY;
        int facingBefore;
        int toX, toY;
        int facing;
    };
    const Case cases[] = {
        {100, 100, 100, 300, UP, 100, 102, DOWN},
        {100, 100, 50, 50, DOWN, 98, 98, UP},
        {100, 100, 300, 100, UP, 102, 100, RIGHT},
        {100, 100, 50, 100, UP, 98, 100, LEFT},
        {100, 100, 100, 50, DOWN, 100, 98, UP},
        // Both axes step; the facing ends as the vertical one.
        {100, 100, 300, 300, UP, 102, 102, DOWN},
        {100, 100, 50, 300, UP, 98, 102, DOWN},
        {100, 100, 300, 50, DOWN, 102, 98, UP},
        // On the target: no step, the facing is kept.
        {100, 100, 100, 100, LEFT, 100, 100, LEFT},
        {100, 100, 100, 100, RIGHT, 100, 100, RIGHT},
        // One pixel away it still takes its whole step.
        {101, 100, 100, 100, UP, 99, 100, LEFT},
        // A step past the edge stops at 0.
        {1, 100, 0, 100, UP, 0, 100, LEFT},
        {1, 1, 0, 0, DOWN, 0, 0, UP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.fromX) + "," + std::to_string(c.fromY) +
                     " chasing " + std::to_string(c.targetX) + "," + std::to_string(c.targetY));
        BadGuy badGuy("badguy.bmp", c.fromX, c.fromY, true);
        // Wherever a step is expected, the facing set here differs from the expected one, so a
        // chase that left the facing alone would be noticed.
        badGuy.direction = c.facingBefore;
        // Each case starts the sequence afresh; carrying one on would hand later cases draws that
        // need not mean steering.
        RandomDraws sequence(seed);
        badGuy.chase(c.targetX, c.targetY, sequence);
        expectAt(badGuy, c.toX, c.toY);
        EXPECT_EQ(badGuy.direction, c.facing);
        EXPECT_EQ(badGuy.prevX, c.fromX);
        EXPECT_EQ(badGuy.prevY, c.fromY);
        // Exactly one number was drawn.
        EXPECT_EQ(sequence.next(), draws[1]);

        // moveBack returns to the remembered position and does not undo the step by arithmetic:
        // from x 1 the step stops at 0, and going back gives 1, not 2. The facing stays as the
        // chase left it.
        badGuy.moveBack();
        expectAt(badGuy, c.fromX, c.fromY);
        EXPECT_EQ(badGuy.direction, c.facing);
    }
    EXPECT_EQ(console(), "");
}

TEST_F(BadGuyTest, JumpsDownRightOnAnEvenSignAndUpLeftOnAnOddOneOnFourDraws) {
    struct Case {
        const char* what;
        bool (*kind)(const std::vector<int>&);
        int sign;
        int fromX, fromY;
        int targetX, targetY;
    };
    // The target lies the other way: a jump ignores it.
    const Case cases[] = {
        {"down-right", jumpsDownRight, 1, 100, 100, 50, 50},
        {"up-left", jumpsUpLeft, -1, 100, 100, 300, 300},
        {"up-left past the edge", jumpsUpLeft, -1, 3, 4, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned seed = findSeed(c.kind);
        const std::vector<int> draws = drawsAfter(seed, 5);
        // Each offset is 5 or 6 pixels: an odd draw gives 1 + 5 = 6, which an up-left jump turns
        // into -6.
        const int offsetX = c.sign * (draws[2] % 2 + 5);
        const int offsetY = c.sign * (draws[3] % 2 + 5);
        // Multiplying by the sign again leaves the bare size. This guards the expectation itself:
        // a negative odd draw would have remainder -1 and give 4.
        ASSERT_GE(offsetX * c.sign, 5);
        ASSERT_LE(offsetX * c.sign, 6);

        BadGuy badGuy("badguy.bmp", c.fromX, c.fromY, true);
        // Steering toward any of these targets would end facing up or down, so a facing that is
        // still right shows that no steering took place.
        badGuy.direction = RIGHT;
        RandomDraws sequence(seed);
        badGuy.chase(c.targetX, c.targetY, sequence);
        // From (3, 4) even the smallest up-left jump, 5 pixels, passes both edges, so the expected
        // position is (0, 0).
        expectAt(badGuy, std::max(0, c.fromX + offsetX), std::max(0, c.fromY + offsetY));
        EXPECT_EQ(badGuy.direction, RIGHT);
        // Trigger, sign, x offset, y offset: the fifth number is next.
        EXPECT_EQ(sequence.next(), draws[4]);

        badGuy.moveBack();
        expectAt(badGuy, c.fromX, c.fromY);
    }
    EXPECT_EQ(console(), "");
}

TEST_F(BadGuyTest, LongChaseFollowsTheGeneratorStepByStep) {
    // The expected path is worked out from the same sequence of numbers:
    // one draw per steering step, four per jump. The target lies far down
    // and to the right, so every steering step is (+2, +2) facing down.
    const unsigned seed = 1;  // what an unseeded run draws
    // Even 5000 steering steps of 2 from x 400 end at 10400, well short of the target, so the
    // direction of steering does not change along the way.
    const int targetX = 30000;
    const int targetY = 30000;
    struct Step {
        int x, y, facing;
        bool jump;
    };
    std::vector<Step> expected;
    int x = 400;
    int y = 300;
    int facing = UP;
    int downRightJumps = 0;
    int upLeftJumps = 0;
    RandomDraws reference(seed);
    // Runs until both kinds of jump have occurred. The cap keeps a generator that never jumps from
    // looping forever; the asserts below then fail. This model does not stop at 0, so the start
    // must stay well away from the edges.
    while ((downRightJumps == 0 || upLeftJumps == 0) && expected.size() < 5000) {
        bool jump = false;
        if (reference.next() % 50 != 0) {
            x += 2;
            y += 2;
            facing = DOWN;
        } else {
            jump = true;
            const int sign = reference.next() % 2 == 0 ? 1 : -1;
            // The x offset must be drawn before the y offset. Swapping these two lines would
            // exchange the two numbers and part the model from chase.
            const int dx = reference.next() % 2 + 5;
            const int dy = reference.next() % 2 + 5;
            x += sign * dx;
            y += sign * dy;
            (sign > 0 ? downRightJumps : upLeftJumps)++;
        }
        expected.push_back(Step{x, y, facing, jump});
    }
    // Taken right after the last modelled step, so the comparison at the end covers the number of
    // draws over the whole run.
    const int next = reference.next();
    ASSERT_GT(downRightJumps, 0);
    ASSERT_GT(upLeftJumps, 0);

    BadGuy badGuy("badguy.bmp", 400, 300, true);
    RandomDraws sequence(seed);
    int fromX = 400;
    int fromY = 300;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        badGuy.chase(targetX, targetY, sequence);
        // An assert rather than an expect: after the first difference the later positions would
        // differ as well and bury the chase that went wrong.
        ASSERT_EQ(badGuy.x, expected[i].x) << "chase " << i << (expected[i].jump ? " (jump)" : "");
        ASSERT_EQ(badGuy.y, expected[i].y) << "chase " << i;
        ASSERT_EQ(badGuy.direction, expected[i].facing) << "chase " << i;
        ASSERT_EQ(badGuy.prevX, fromX) << "chase " << i;
        ASSERT_EQ(badGuy.prevY, fromY) << "chase " << i;
        fromX = badGuy.x;
        fromY = badGuy.y;
    }
    EXPECT_EQ(sequence.next(), next);
}

TEST_F(BadGuyTest, DeadBadGuyKeepsItsHealthAndStandsStill) {
    const unsigned seed = findSeed(steers);
    const std::vector<int> draws = drawsAfter(seed, 1);
    for (int health : {0, -4}) {
        SCOPED_TRACE("health " + std::to_string(health));
        BadGuy badGuy("badguy.bmp", 200, 150, true);
        RandomDraws first(seed);
        // One step while alive, to (202, 152), leaves a previous position of (200, 150). Without
        // it, a moveBack that wrongly acted on a dead bad guy would change nothing and go
        // unnoticed.
        badGuy.chase(500, 500, first);
        badGuy.health = health;

        // This call has to come before the checks on the picture and the console, because it is
        // what swaps the picture and prints.
        EXPECT_FALSE(badGuy.isAlive());
        EXPECT_EQ(badGuy.health, health);
        EXPECT_TRUE(badGuy.deadImageSet);
        EXPECT_EQ(console(), deadLines);
        EXPECT_TRUE(shows(badGuy, art::badGuyDead));

        // Neither chase (which draws nothing) nor moveBack moves it.
        RandomDraws sequence(seed);
        badGuy.chase(500, 500, sequence);
        expectAt(badGuy, 202, 152);
        EXPECT_EQ(badGuy.prevX, 200);
        // The sequence still gives its first number, so the chase of a dead bad guy consumed none.
        EXPECT_EQ(sequence.next(), draws[0]);
        badGuy.moveBack();
        expectAt(badGuy, 202, 152);

        // The dead picture is loaded once.
        EXPECT_FALSE(badGuy.isAlive());
        EXPECT_EQ(badGuy.health, health);
        EXPECT_EQ(console(), "");
    }
}

TEST_F(BadGuyTest, RevivedBadGuyChasesWithTheDeadPicture) {
    const unsigned seed = findSeed(steers);
    BadGuy badGuy("badguy.bmp", 200, 150, true);
    badGuy.health = -4;
    EXPECT_FALSE(badGuy.isAlive());
    // Throws away the lines of the first death, so that the last check sees only what the second
    // one prints.
    console();

    badGuy.health = 100;
    EXPECT_TRUE(badGuy.isAlive());
    RandomDraws sequence(seed);
    badGuy.chase(500, 500, sequence);
    expectAt(badGuy, 202, 152);
    // Being alive again follows from the health alone; the picture is not switched back.
    EXPECT_TRUE(shows(badGuy, art::badGuyDead));

    // Dying again changes no picture and prints nothing.
    badGuy.health = 0;
    EXPECT_FALSE(badGuy.isAlive());
    EXPECT_EQ(console(), "");
}

TEST_F(BadGuyTest, MissingDeadPictureIsTriedAgainAtEveryCheck) {
    std::remove("badguy_dead.bmp");
    // The two lines printed by each failed attempt. The first attempt puts the load error in front
    // of them, and later ones print these alone.
    const std::string retry = "Setting sprite: badguy_dead.bmp\nSpriteError = 1...1\n";
    BadGuy badGuy("badguy.bmp", 200, 150, true);
    badGuy.health = 0;
    EXPECT_FALSE(badGuy.isAlive());
    EXPECT_EQ(console(),
              "SetSprite: Unable to load bitmap: Couldn't open badguy_dead.bmp\n" + retry);
    EXPECT_TRUE(badGuy.error);
    // The flag stays false after a failed load, which is why the next check tries again, while the
    // living picture remains in place.
    EXPECT_FALSE(badGuy.deadImageSet);
    EXPECT_TRUE(shows(badGuy, art::badGuy));

    EXPECT_FALSE(badGuy.isAlive());
    EXPECT_EQ(console(), retry);
    // chase and moveBack ask too, and so try once more each.
    RandomDraws sequence;
    badGuy.chase(500, 500, sequence);
    EXPECT_EQ(console(), retry);
    badGuy.moveBack();
    EXPECT_EQ(console(), retry);
    expectAt(badGuy, 200, 150);
    EXPECT_EQ(badGuy.health, 0);
    EXPECT_TRUE(shows(badGuy, art::badGuy));
}
