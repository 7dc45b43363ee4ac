// The frame update's fast way to find what a bad guy or the player meets:
// the same answers as testing every other bad guy, every person and every
// tile in turn, without the cost that grows with the square of the crowd.
//
// What the plain loops do besides answering, and how it is kept:
// - They ask every other bad guy whether it is alive. Only a dead one still
//   missing its dead picture notices (it tries to load it again and prints
//   the attempt), so exactly those are asked, in index order.
// - Each test of a box sets the collision indicator, so after a loop it
//   shows whether the box met the last living bad guy or the last solid
//   tile tested, unless the box stands on the play-field bound, where every
//   test is a hit and the indicator is left alone.
// - The player's talk tests take each person's box first, so a person on
//   the bound always talks and leaves the indicator alone; the indicator
//   then shows whether the player met the last person off the bound.

#include <algorithm>

#include "common/BoxTests.h"
#include "common/Constants.h"
#include "engine/Engine.h"

void Engine::prepareCrowdChecks(AreaData& area) {
    badGuyGrid.rebuild(area.badGuys);
    peopleIndex.refresh(area.npcs);
    deadWithoutPicture.clear();
    for (int k = 0; k < area.getNumBadGuys(); ++k) {
        const BadGuy& badGuy = *area.badGuys[k];
        if (badGuy.health <= 0 && !badGuy.deadImageSet) {
            deadWithoutPicture.push_back(k);
        }
    }
    lastSolidTile = -1;
    for (int t = 0; t < game::tileCount; ++t) {
        if (tiles[t] && game::isSolidTileType(tiles[t]->type)) {
            lastSolidTile = t;
        }
    }
}

bool Engine::badGuyMeetsPeopleIndexed(AreaData& area, SDL_Rect& box) {
    if (area.getNumNpcs() == 0) {
        return false;
    }
    if (onPlayFieldBound(box)) {
        return true;
    }
    collisionIndicator->visible = boxesMeet(box, *area.npcs[area.getNumNpcs() - 1]->getBox());
    return peopleIndex.anyMeets(box);
}

const std::vector<int>& Engine::peopleTouchingPlayer(AreaData& area) {
    SDL_Rect& box = *player->getBox();
    const int last = peopleIndex.lastOffBound();
    if (last >= 0) {
        collisionIndicator->visible = boxesMeet(*area.npcs[last]->getBox(), box);
    }
    return peopleIndex.touching(box);
}

bool Engine::badGuyMeetsOthersIndexed(AreaData& area, int i) {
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
    collisionIndicator->visible = boxesMeet(box, *area.badGuys[last]->getBox());
    return badGuyGrid.anyMeets(box, i);
}

bool Engine::badGuyMeetsWallsIndexed(SDL_Rect& box) {
    if (lastSolidTile < 0) {
        return false;
    }
    if (onPlayFieldBound(box)) {
        return true;
    }
    collisionIndicator->visible = boxesMeet(box, tiles[lastSolidTile]->box);

    // Tile k covers the cell at column k mod 20, row k div 20, edges included.
    const int size = game::tileSize;
    const int left = std::max(0, (box.x - size) / size);
    const int right = std::min(game::tileColumns - 1, (box.x + box.w) / size);
    const int top = std::max(0, (box.y - size) / size);
    const int bottom = std::min(game::tileRows - 1, (box.y + box.h) / size);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const auto& tile = tiles[row * game::tileColumns + column];
            if (tile && game::isSolidTileType(tile->type) && boxesMeet(box, tile->box)) {
                return true;
            }
        }
    }
    return false;
}

void Engine::afterBadGuyTurn(AreaData& area, int i) {
    badGuyGrid.refile(i);
    const BadGuy& badGuy = *area.badGuys[i];
    if (badGuy.health <= 0 && !badGuy.deadImageSet) {
        deadWithoutPicture.insert(
            std::lower_bound(deadWithoutPicture.begin(), deadWithoutPicture.end(), i), i);
    }
}
