#include <string>

#include "TestSupport.h"
#include "engine/Engine.h"

using namespace testsupport;

namespace {

SDL_Rect rect(int x, int y, int w, int h) {
    return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w),
                    static_cast<Uint16>(h)};
}

std::string describe(const SDL_Rect& r) {
    return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           ", " + std::to_string(r.h) + "}";
}

struct Case {
    SDL_Rect first;
    SDL_Rect second;
    bool meet;
};

}  // namespace

class CollisionTest : public StartedGameTest {
  protected:
    bool& indicatorShown() { return game->collisionIndicator->visible; }

    // Runs the test with the indicator showing the opposite of the expected
    // answer beforehand, so that it must be set, not merely left.
    void expectMeetAndIndicator(const Case& c) {
        SDL_Rect first = c.first;
        SDL_Rect second = c.second;
        indicatorShown() = !c.meet;
        EXPECT_EQ(game->checkCollision(first, second), c.meet)
            << describe(c.first) << " against " << describe(c.second);
        EXPECT_EQ(indicatorShown(), c.meet)
            << describe(c.first) << " against " << describe(c.second);
    }
};

TEST_F(CollisionTest, FirstBoxOnOrBeyondTheBoundMeetsAnythingAndLeavesTheIndicator) {
    const SDL_Rect faraway = rect(500, 500, 10, 10);
    for (const SDL_Rect& first :
         {rect(0, 300, 20, 20), rect(-5, 300, 20, 20), rect(968, 300, 20, 20),
          rect(2000, 300, 20, 20), rect(300, 0, 20, 20), rect(300, -1, 20, 20),
          rect(300, 609, 20, 20), rect(300, 700, 20, 20)}) {
        for (bool shownBefore : {false, true}) {
            SDL_Rect a = first;
            SDL_Rect b = faraway;
            indicatorShown() = shownBefore;
            EXPECT_TRUE(game->checkCollision(a, b)) << describe(first);
            EXPECT_EQ(indicatorShown(), shownBefore) << describe(first);
        }
    }
}

TEST_F(CollisionTest, JustInsideTheBoundTheBoxesDecide) {
    const SDL_Rect faraway = rect(500, 500, 10, 10);
    for (const SDL_Rect& first : {rect(1, 300, 20, 20), rect(967, 300, 20, 20),
                                  rect(300, 1, 20, 20), rect(300, 608, 20, 20)}) {
        expectMeetAndIndicator({first, faraway, false});
    }
}

TEST_F(CollisionTest, OnlyTheFirstBoxIsHeldToTheBound) {
    // The second box lies on or beyond the bound, the first well inside it.
    const SDL_Rect first = rect(500, 300, 20, 20);
    for (const SDL_Rect& second : {rect(0, 0, 10, 10), rect(968, 300, 10, 10),
                                   rect(300, 609, 10, 10), rect(1500, 900, 10, 10)}) {
        expectMeetAndIndicator({first, second, false});
    }
}

TEST_F(CollisionTest, SharedEdgesAndCornersMeet) {
    const SDL_Rect first = rect(100, 100, 20, 20);
    const Case cases[] = {
        // The first's right edge on the second's left edge, and one past it.
        {first, rect(120, 100, 10, 10), true},
        {first, rect(121, 100, 10, 10), false},
        // The second's right edge on the first's left edge.
        {first, rect(80, 100, 20, 20), true},
        {first, rect(79, 100, 20, 20), false},
        // Bottom and top edges.
        {first, rect(100, 120, 10, 10), true},
        {first, rect(100, 121, 10, 10), false},
        {first, rect(100, 80, 10, 20), true},
        {first, rect(100, 79, 10, 20), false},
        // Corners.
        {first, rect(120, 120, 5, 5), true},
        {first, rect(121, 120, 5, 5), false},
        {first, rect(80, 80, 20, 20), true},
        {first, rect(79, 79, 20, 20), false},
        // One inside the other.
        {first, rect(105, 105, 2, 2), true},
        {rect(105, 105, 2, 2), first, true},
        // Boxes of no size still meet where they lie.
        {rect(100, 100, 0, 0), rect(100, 100, 0, 0), true},
        {rect(100, 100, 0, 0), rect(101, 100, 0, 0), false},
        {rect(110, 110, 0, 0), first, true},
        {first, rect(110, 110, 0, 0), true},
    };
    for (const Case& c : cases) {
        expectMeetAndIndicator(c);
    }
}

TEST_F(CollisionTest, EdgeSumsDoNotWrapAtSixteenBits) {
    // Each sum below overflows a 16-bit field (signed, unsigned or both);
    // formed in full integers the boxes overlap.
    const Case cases[] = {
        {rect(900, 300, 32000, 20), rect(1000, 300, 10, 10), true},  // first.x + w = 32900
        {rect(900, 300, 65000, 20), rect(1000, 300, 10, 10), true},  // first.x + w = 65900
        {rect(500, 300, 20, 20), rect(100, 300, 65500, 10), true},   // second.x + w = 65600
        {rect(300, 500, 20, 65200), rect(300, 600, 10, 10), true},   // first.y + h = 65700
        {rect(300, 500, 20, 20), rect(300, 100, 10, 65500), true},   // second.y + h = 65600
    };
    for (const Case& c : cases) {
        expectMeetAndIndicator(c);
    }
}
