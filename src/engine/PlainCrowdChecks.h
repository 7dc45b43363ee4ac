#pragma once

#include <vector>

#include "SDL.h"
#include "engine/PlayerTurn.h"
#include "world/AreaData.h"
#include "world/SolidTiles.h"

class Engine;

// How the frame update finds what a bad guy or the player meets, the plain
// way: every other bad guy, every person and every tile tested in turn,
// each test through the Engine's collision test, and every person tested
// alone in the player's turn. The reference the indexed
// checks (IndexedCrowdChecks) are proved against; both answer every call
// alike, down to the collision indicator and the console.
class PlainCrowdChecks {
  public:
    explicit PlainCrowdChecks(Engine& engine) : engine(engine) {}

    // Before the bad guys of a frame take their turns.
    void beforeBadGuys(AreaData&, const SolidTiles&) {}
    bool badGuyMeetsPeople(AreaData& area, SDL_Rect& box);
    bool badGuyMeetsOthers(AreaData& area, int i);
    bool badGuyMeetsWalls(SDL_Rect& box);
    // After bad guy i took its turn (alive at its start).
    void afterBadGuyTurn(AreaData&, int) {}
    // Every person of the area on a spot of his own, for the player's turn.
    const std::vector<PeopleSpot>& peopleSpots(AreaData& area);

  private:
    Engine& engine;
    std::vector<PeopleSpot> spots;
};
