/*
 * Checks how the player moves at the edges of areas in a world of three columns by two rows, where
 * some edges lead to a neighbouring area and others are the border of the world. The fixture
 * writes the level files first, then each test starts the engine on them. One test puts the player
 * at chosen positions and compares both decideMove() and the engine's movePlayer() with a table.
 * The other holds random keys for many frames and checks after each one that the change of
 * position fits the held arrow, the borders and the tiles loaded.
 */
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "common/GameCodes.h"
#include "common/MoveRule.h"
#include "engine/Engine.h"

using namespace testsupport;

namespace {

// Every area's map is of its own passable type, so the tiles on screen tell
// which area was loaded last.
int mapTypeOf(int column, int row) {
    // Areas (0,0), (0,1), (1,0), (1,1), (2,0) and (2,1) get 0, 2, 3, 4, 5 and 6. Type 1 is left
    // out, so every area but the first is moved up by one.
    return column * 2 + row == 0 ? 0 : column * 2 + row + 1;
}

// The loop bounds must agree with the borders both tests expect: columns 0 to 2 and rows 0 to 1.
void writeOpenWorld() {
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 2; ++row) {
            writeLevelFile(column, row, LevelFile::Map, uniformMap(mapTypeOf(column, row)));
            writeLevelFile(column, row, LevelFile::Data, "0 0 0\n");
        }
    }
}

// Used for messages only. The random walk's -1, for no arrow held, is turned into "nothing" by the
// caller and does not get here.
const char* directionName(int direction) {
    switch (direction) {
        case UP:
            return "up";
        case DOWN:
            return "down";
        case LEFT:
            return "left";
        case RIGHT:
            return "right";
        default:
            return "?";
    }
}

}  // namespace

class WorldBorderTest : public GameTest {
  protected:
    // The files have to be in place before startEngine(), which each test calls for itself.
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeOpenWorld();
    }
};

TEST_F(WorldBorderTest, MoveCommandsAtTheEdgesOfAreasAndOfTheWorld) {
    using Kind = MoveDecision::Kind;
    // A start, the arrow pressed and the expected result. For Stay the end fields repeat the
    // start, and direction is not compared with the decision's.
    struct Case {
        const char* what;
        int screenX, screenY, x, y, requested;
        Kind kind;
        int direction;  // of the area change or the step
        int endScreenX, endScreenY, endX, endY;
        const char* console;
    };
    // With a step of 20 and bounds of 968 across and 609 down, an edge begins where one more step
    // would reach the bound: 948 + 20 = 968 is at the right edge, 947 + 20 = 967 is not. Likewise
    // 589 is at the bottom edge and 588 is not, while 20 is at the left or top edge and 21 is not.
    // In a corner with two neighbours the left or right edge wins over the top or bottom one. A
    // change of area keeps the coordinate along the edge.
    const Case cases[] = {
        // Interior edges: the edge decides, not the arrow.
        {"one step from the right edge, pressing left", 0, 0, 948, 300, LEFT, Kind::ChangeArea,
         RIGHT, 1, 0, 40, 300, "moving player screen right\n"},
        {"just short of it, pressing left", 0, 0, 947, 300, LEFT, Kind::Step, LEFT, 0, 0, 927, 300,
         ""},
        {"corner by the right and top edges", 0, 1, 950, 10, UP, Kind::ChangeArea, RIGHT, 1, 1, 40,
         10, "moving player screen right\n"},
        {"corner by the left and bottom edges", 1, 0, 10, 600, RIGHT, Kind::ChangeArea, LEFT, 0, 0,
         928, 600, "moving player screen left\n"},
        {"by the bottom edge, pressing up", 1, 0, 500, 589, UP, Kind::ChangeArea, DOWN, 1, 1, 500,
         40, "moving player screen down\n"},
        {"by the top edge, pressing down", 1, 1, 500, 20, DOWN, Kind::ChangeArea, UP, 1, 0, 500,
         569, "moving player screen up\n"},
        {"middle of the field", 1, 0, 500, 300, DOWN, Kind::Step, DOWN, 1, 0, 500, 320, ""},

        // World borders: no neighbour, so a step into the border is refused.
        {"right border, pressing right", 2, 0, 950, 300, RIGHT, Kind::Stay, RIGHT, 2, 0, 950, 300,
         ""},
        {"right border, last step toward it", 2, 0, 947, 300, RIGHT, Kind::Step, RIGHT, 2, 0, 967,
         300, ""},
        {"right border, at the last pixel before the bound", 2, 1, 967, 300, RIGHT, Kind::Stay,
         RIGHT, 2, 1, 967, 300, ""},
        {"right border, walking away", 2, 0, 950, 300, LEFT, Kind::Step, LEFT, 2, 0, 930, 300, ""},
        {"right border, walking along it", 2, 0, 950, 300, UP, Kind::Step, UP, 2, 0, 950, 280, ""},
        {"left border, pressing left", 0, 0, 20, 300, LEFT, Kind::Stay, LEFT, 0, 0, 20, 300, ""},
        {"left border, last step toward it", 0, 1, 21, 300, LEFT, Kind::Step, LEFT, 0, 1, 1, 300,
         ""},
        {"left border, at the first pixel", 0, 0, 1, 300, LEFT, Kind::Stay, LEFT, 0, 0, 1, 300, ""},
        {"left border, walking away", 0, 0, 10, 300, RIGHT, Kind::Step, RIGHT, 0, 0, 30, 300, ""},
        {"top border, pressing up", 1, 0, 500, 20, UP, Kind::Stay, UP, 1, 0, 500, 20, ""},
        {"top border, last step toward it", 1, 0, 500, 21, UP, Kind::Step, UP, 1, 0, 500, 1, ""},
        {"bottom border, pressing down", 1, 1, 500, 589, DOWN, Kind::Stay, DOWN, 1, 1, 500, 589,
         ""},
        {"bottom border, last step toward it", 1, 1, 500, 588, DOWN, Kind::Step, DOWN, 1, 1, 500,
         608, ""},
        {"top-left corner of the world, pressing up", 0, 0, 10, 10, UP, Kind::Stay, UP, 0, 0, 10,
         10, ""},
        {"top-left corner of the world, pressing down", 0, 0, 10, 10, DOWN, Kind::Step, DOWN, 0, 0,
         10, 30, ""},
        {"bottom-right corner of the world, pressing right", 2, 1, 950, 600, RIGHT, Kind::Stay,
         RIGHT, 2, 1, 950, 600, ""},
        {"bottom-right corner of the world, pressing down", 2, 1, 950, 600, DOWN, Kind::Stay, DOWN,
         2, 1, 950, 600, ""},

        // A border passes its edge test over; the next edge test still applies.
        {"left border and bottom edge", 0, 0, 10, 600, LEFT, Kind::ChangeArea, DOWN, 0, 1, 10, 40,
         "moving player screen down\n"},
        {"right border and bottom edge", 2, 0, 950, 600, RIGHT, Kind::ChangeArea, DOWN, 2, 1, 950,
         40, "moving player screen down\n"},
        {"bottom border and top edge cannot meet; left border and top edge", 0, 1, 10, 10, LEFT,
         Kind::ChangeArea, UP, 0, 0, 10, 569, "moving player screen up\n"},
        {"top border and left edge", 1, 0, 10, 10, UP, Kind::ChangeArea, LEFT, 0, 0, 928, 10,
         "moving player screen left\n"},
        {"top border and right edge", 1, 0, 950, 10, UP, Kind::ChangeArea, RIGHT, 2, 0, 40, 10,
         "moving player screen right\n"},
    };

    // One engine serves all the cases, so each case has to set again whatever the one before it
    // changed.
    Engine& e = startEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The decision is checked by itself before the engine makes the same move, so a failure
        // shows whether the rule or its carrying out is wrong. The 20 is the step length, as in
        // the row that goes from 947 to 927.
        const MoveDecision decision = decideMove(c.x, c.y, 20, c.screenX, c.screenY, c.requested);
        EXPECT_EQ(decision.kind, c.kind);
        if (decision.kind != Kind::Stay) {
            EXPECT_EQ(decision.direction, c.direction);
        }

        // The player is put in the area directly, without loading its map. This test looks at the
        // position and the reload request, not at the tiles.
        e.player->screenX = c.screenX;
        e.player->screenY = c.screenY;
        e.player->setPosition(c.x, c.y);
        // Facing up, unless up is the arrow; a refused step must not turn him.
        const int facing = c.requested == UP ? DOWN : UP;
        e.player->direction = facing;
        // Cleared because a change of area in an earlier case leaves it set, and a later Step or
        // Stay would then seem to ask for a reload.
        e.reloadMap = false;
        // Takes away the text written so far, so that the comparison below sees the message of
        // this move alone.
        console();

        e.movePlayer(c.requested);
        EXPECT_EQ(e.player->screenX, c.endScreenX);
        EXPECT_EQ(e.player->screenY, c.endScreenY);
        EXPECT_EQ(e.player->x, c.endX);
        EXPECT_EQ(e.player->y, c.endY);
        // A change of area turns the player toward the edge crossed, not toward the arrow:
        // pressing left at x = 948 ends with him facing right.
        EXPECT_EQ(e.player->direction, c.kind == Kind::Stay ? facing : c.direction);
        EXPECT_EQ(e.reloadMap, c.kind == Kind::ChangeArea);
        EXPECT_EQ(console(), c.console);
    }
}

TEST_F(WorldBorderTest, RandomWalkStaysInsideTheWorldAndNeverSticks) {
    Engine& e = startEngine();
    console();

    // The fixed seed makes a failing walk repeat on the same standard library. Another library may
    // turn the same generator output into other numbers, so the checks at the end must leave room
    // for a different walk.
    std::mt19937 keys(20240611);
    // The order matters: the index of an arrow here is also used as its direction, and must match
    // UP, DOWN, LEFT and RIGHT as 0 to 3.
    const SDLKey arrows[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT};
    const SDLKey commands[] = {SDLK_SPACE, SDLK_e, SDLK_i, SDLK_h, SDLK_w, SDLK_k};

    constexpr int frames = 10000;
    constexpr int longestHold = 40;
    int holdLeft = 0;
    bool held[4] = {false, false, false, false};
    // Holds the first area from the start, because areas are otherwise added only after a frame
    // has run.
    std::set<std::pair<int, int>> visited{{0, 0}};
    int refusedSteps[4] = {0, 0, 0, 0};  // by the arrow refused
    int areaChanges = 0;
    int restarts = 0;

    for (int frame = 0; frame < frames; ++frame) {
        if (holdLeft == 0) {
            // A new hold: mostly one arrow, sometimes two (the priority
            // decides), sometimes none.
            holdLeft = std::uniform_int_distribution<int>(1, longestHold)(keys);
            // Of the ten values, 0 to 6 hold one arrow, 7 and 8 hold two, and 9 holds none.
            const int pick = std::uniform_int_distribution<int>(0, 9)(keys);
            for (int a = 0; a < 4; ++a) {
                held[a] = false;
            }
            if (pick < 7) {
                held[std::uniform_int_distribution<int>(0, 3)(keys)] = true;
            } else if (pick < 9) {
                // The two draws are independent and may pick the same arrow, which leaves just one
                // held.
                held[std::uniform_int_distribution<int>(0, 3)(keys)] = true;
                held[std::uniform_int_distribution<int>(0, 3)(keys)] = true;
            }
            // Sets all four keys, the released ones too, so nothing of the previous hold stays
            // down.
            for (int a = 0; a < 4; ++a) {
                holdKey(arrows[a], held[a]);
            }
        }
        --holdLeft;
        // Now and then a command key; a restart (R) more rarely, since it
        // takes the player back to the first area.
        if (std::uniform_int_distribution<int>(0, 99)(keys) == 0) {
            pressKey(commands[std::uniform_int_distribution<int>(0, 5)(keys)]);
        }
        // About one frame in 1500, so some six or seven restarts are to be expected in 10000
        // frames.
        if (std::uniform_int_distribution<int>(0, 1499)(keys) == 0) {
            pressKey(SDLK_r);
        }

        // The first held arrow in index order is the one the game should obey: with up and left
        // both held, up is expected.
        int requested = -1;
        for (int a = 0; a < 4 && requested < 0; ++a) {
            if (held[a]) {
                requested = a;  // UP, DOWN, LEFT, RIGHT in input priority
            }
        }
        // The state before the frame, against which the move is judged afterwards.
        const int x = e.player->x;
        const int y = e.player->y;
        const int column = e.player->screenX;
        const int row = e.player->screenY;
        const int facing = e.player->direction;

        runFrames(1);
        // Read before it is cleared. Left set, the flag would make the next frame count as a
        // restart too, and its move would go unchecked.
        const bool restarted = restart;
        if (restarted) {
            // As the main loop does between frames.
            e.restart();
            restart = false;
            ++restarts;
        }

        const int nx = e.player->x;
        const int ny = e.player->y;
        const int ncolumn = e.player->screenX;
        const int nrow = e.player->screenY;
        SCOPED_TRACE("frame " + std::to_string(frame) + " from (" + std::to_string(column) + "," +
                     std::to_string(row) + ") " + std::to_string(x) + "," + std::to_string(y) +
                     " holding " + (requested < 0 ? "nothing" : directionName(requested)));

        // These limits hold after every frame, restarts included. Both pixel bounds are exclusive,
        // so x stays within 1 to 967 and y within 1 to 608.
        ASSERT_GE(ncolumn, 0);
        ASSERT_LE(ncolumn, 2);
        ASSERT_GE(nrow, 0);
        ASSERT_LE(nrow, 1);
        ASSERT_GT(nx, 0);
        ASSERT_LT(nx, 968);
        ASSERT_GT(ny, 0);
        ASSERT_LT(ny, 609);
        // Each area has its own tile type, so this fails if the player's area changed but its map
        // was not loaded within the same frame.
        ASSERT_EQ(e.tiles[0]->type, mapTypeOf(ncolumn, nrow)) << "the area's tiles are not shown";
        visited.insert({ncolumn, nrow});

        // A restart moves the player regardless of the arrows, so the old position says nothing
        // about the new one.
        if (restarted) {
            continue;
        }
        const bool moved = nx != x || ny != y || ncolumn != column || nrow != row;
        if (requested < 0) {
            ASSERT_FALSE(moved) << "moved with no arrow held";
            continue;
        }
        if (!moved) {
            // Only a step into a world border may be refused, and it leaves
            // the player facing as he was.
            const bool intoBorder = (requested == RIGHT && column == 2 && x >= 948) ||
                                    (requested == LEFT && column == 0 && x <= 20) ||
                                    (requested == DOWN && row == 1 && y >= 589) ||
                                    (requested == UP && row == 0 && y <= 20);
            ASSERT_TRUE(intoBorder) << "the player got stuck";
            ASSERT_EQ(e.player->direction, facing);
            ++refusedSteps[requested];
        } else if (ncolumn != column || nrow != row) {
            // To a neighbour, at the far side of it.
            ASSERT_EQ(std::abs(ncolumn - column) + std::abs(nrow - row), 1);
            // The player comes in at 40 from the left or top and at 928 or 569 from the right or
            // bottom, with the other coordinate unchanged.
            const bool entered = (ncolumn > column && nx == 40 && ny == y) ||
                                 (ncolumn < column && nx == 928 && ny == y) ||
                                 (nrow > row && ny == 40 && nx == x) ||
                                 (nrow < row && ny == 569 && nx == x);
            ASSERT_TRUE(entered) << "entered at " << nx << "," << ny;
            ++areaChanges;
        } else {
            // One step the held way.
            const int dx = requested == RIGHT ? 20 : requested == LEFT ? -20 : 0;
            const int dy = requested == DOWN ? 20 : requested == UP ? -20 : 0;
            ASSERT_EQ(nx, x + dx);
            ASSERT_EQ(ny, y + dy);
        }
    }
    releaseAllKeys();
    // This test has not taken the console text since before the loop, so the search covers the
    // whole walk.
    EXPECT_EQ(console().find("Failed"), std::string::npos) << "a map failed to load on the way";

    EXPECT_EQ(visited.size(), 6u) << "the walk did not reach every area";
    // The walk exercised what it is meant to prove.
    for (int direction = 0; direction < 4; ++direction) {
        // Without these minimums, a walk that seldom met a border would pass the checks above
        // while proving little.
        EXPECT_GT(refusedSteps[direction], 10)
            << "few steps into the " << directionName(direction) << " border";
    }
    EXPECT_GT(areaChanges, 20);
    EXPECT_GT(restarts, 0);
}
