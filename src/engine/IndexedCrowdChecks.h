#pragma once

#include <vector>

#include "SDL.h"
#include "engine/BadGuyGrid.h"
#include "engine/PeopleIndex.h"
#include "world/AreaData.h"
#include "world/SolidTiles.h"

class Engine;

// How the frame update finds what a bad guy or the player meets, through
// indexes: the area's living bad guys by screen cell, its people by the
// spot they stand on, and the tile layout. The same answers and the same
// side effects as the plain loops (PlainCrowdChecks), without the cost that
// grows with the square of the crowd.
class IndexedCrowdChecks {
  public:
    explicit IndexedCrowdChecks(Engine& engine) : engine(engine) {}

    // Before the bad guys of a frame take their turns, among these walls.
    void beforeBadGuys(AreaData& area, const SolidTiles& walls);
    bool badGuyMeetsPeople(AreaData& area, SDL_Rect& box);
    bool badGuyMeetsOthers(AreaData& area, int i);
    bool badGuyMeetsWalls(SDL_Rect& box);
    // After bad guy i took its turn (alive at its start).
    void afterBadGuyTurn(AreaData& area, int i);
    // The area's people by the spot they stand on, for the player's turn.
    const std::vector<PeopleSpot>& peopleSpots(AreaData&) const { return peopleIndex.spots(); }

  private:
    Engine& engine;
    BadGuyGrid badGuyGrid;
    PeopleIndex peopleIndex;
    // Dead bad guys that have not shown their dead picture yet: each look
    // at them tries to load it again.
    std::vector<int> deadWithoutPicture;
    const SolidTiles* walls = nullptr;
};
