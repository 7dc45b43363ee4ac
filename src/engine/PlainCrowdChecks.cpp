/*
 * Walks the people, bad guys or tiles and puts each candidate box to the Engine. Nothing is kept
 * between calls but the spots vector, which peopleSpots refills and returns by reference, so the
 * next call overwrites what a caller still holds.
 */
#include "engine/PlainCrowdChecks.h"

#include "common/Constants.h"
#include "engine/Engine.h"

// Each loop runs to its end even after a hit: every test sets the
// collision indicator.

bool PlainCrowdChecks::badGuyMeetsPeople(AreaData& area, SDL_Rect& box) {
    bool met = false;
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        if (engine.checkCollision(box, *area.npcs[j]->getBox())) {
            met = true;
        }
    }
    return met;
}

bool PlainCrowdChecks::badGuyMeetsOthers(AreaData& area, int i) {
    bool met = false;
    for (int k = 0; k < area.getNumBadGuys(); ++k) {
        // Bad guy i is left out first, since his box would meet itself. isAlive comes before the
        // box test so that the dead never touch the indicator.
        if (k != i && area.badGuys[k]->isAlive() &&
            engine.checkCollision(*area.badGuys[i]->getBox(), *area.badGuys[k]->getBox())) {
            met = true;
        }
    }
    return met;
}

bool PlainCrowdChecks::badGuyMeetsWalls(SDL_Rect& box) {
    bool met = false;
    for (auto& tile : engine.tiles) {
        if (tile && game::isSolidTileType(tile->type) && engine.checkCollision(box, tile->box)) {
            met = true;
        }
    }
    return met;
}

const std::vector<PeopleSpot>& PlainCrowdChecks::peopleSpots(AreaData& area) {
    spots.resize(static_cast<std::size_t>(area.getNumNpcs()));
    for (int j = 0; j < area.getNumNpcs(); ++j) {
        spots[j].box = *area.npcs[j]->getBox();
        // Replaces the list from the last call, so spot j holds just person j.
        spots[j].people.assign(1, j);
    }
    return spots;
}
