// What the plain loops do besides answering, and how it is kept:
// - They ask every other bad guy whether it is alive. Only a dead one still
//   missing its dead picture notices (it tries to load it again and prints
//   the attempt), so exactly those are asked, in index order.
// - Each test of a box sets the collision indicator, so after a loop it
//   shows whether the box met the last living bad guy or the last solid
//   tile tested, unless the box stands on the play-field bound, where every
//   test is a hit and the indicator is left alone.

#include "engine/IndexedCrowdChecks.h"

#include <algorithm>

#include "common/BoxTests.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "world/Tile.h"

void IndexedCrowdChecks::beforeBadGuys(AreaData& area, const SolidTiles& solid) {
    badGuyGrid.rebuild(area.badGuys);
    peopleIndex.refresh(area.npcs);
    deadWithoutPicture.clear();
    for (int k = 0; k < area.getNumBadGuys(); ++k) {
        const BadGuy& badGuy = *area.badGuys[k];
        if (badGuy.health <= 0 && !badGuy.deadImageSet) {
            deadWithoutPicture.push_back(k);
        }
    }
    walls = &solid;
}

bool IndexedCrowdChecks::badGuyMeetsPeople(AreaData& area, SDL_Rect& box) {
    if (area.getNumNpcs() == 0) {
        return false;
    }
    if (onPlayFieldBound(box)) {
        return true;
    }
    engine.collisionIndicator->visible =
        boxesMeet(box, *area.npcs[area.getNumNpcs() - 1]->getBox());
    return peopleIndex.anyMeets(box);
}

bool IndexedCrowdChecks::badGuyMeetsOthers(AreaData& area, int i) {
    auto next = deadWithoutPicture.begin();
    while (next != deadWithoutPicture.end()) {
        BadGuy& dead = *area.badGuys[*next];
        dead.isAlive();
        next = dead.deadImageSet ? deadWithoutPicture.erase(next) : next + 1;
    }

    const int last = badGuyGrid.lastLivingExcept(i);
    if (last < 0) {
        return false;
    }
    SDL_Rect& box = *area.badGuys[i]->getBox();
    if (onPlayFieldBound(box)) {
        return true;
    }
    engine.collisionIndicator->visible = boxesMeet(box, *area.badGuys[last]->getBox());
    return badGuyGrid.anyMeets(box, i);
}

bool IndexedCrowdChecks::badGuyMeetsWalls(SDL_Rect& box) {
    if (walls->last() < 0) {
        return false;
    }
    if (!onPlayFieldBound(box)) {
        engine.collisionIndicator->visible = boxesMeet(box, walls->box(walls->last()));
    }
    return walls->met(box) >= 0;
}

void IndexedCrowdChecks::afterBadGuyTurn(AreaData& area, int i) {
    badGuyGrid.refile(i);
    const BadGuy& badGuy = *area.badGuys[i];
    if (badGuy.health <= 0 && !badGuy.deadImageSet) {
        deadWithoutPicture.insert(
            std::lower_bound(deadWithoutPicture.begin(), deadWithoutPicture.end(), i), i);
    }
}
