#pragma once

#include <vector>

#include "SDL.h"
#include "world/AreaData.h"

class Engine;

// How the frame update finds what a bad guy or the player meets, the plain
// way: every other bad guy, every person and every tile tested in turn,
// each test through the Engine's collision test. The reference the indexed
// checks (IndexedCrowdChecks) are proved against; both answer every call
// alike, down to the collision indicator and the console.
class PlainCrowdChecks {
  public:
    explicit PlainCrowdChecks(Engine& engine) : engine(engine) {}

    // Before the bad guys of a frame take their turns.
    void beforeBadGuys(AreaData&) {}
    bool badGuyMeetsPeople(AreaData& area, SDL_Rect& box);
    bool badGuyMeetsOthers(AreaData& area, int i);
    bool badGuyMeetsWalls(SDL_Rect& box);
    // After bad guy i took its turn (alive at its start).
    void afterBadGuyTurn(AreaData&, int) {}
    // The people the player touches, in index order.
    const std::vector<int>& peopleTouchingPlayer(AreaData& area);

  private:
    Engine& engine;
    std::vector<int> touched;
};
