#include "engine/PlayerTurn.h"

#include <algorithm>

#include "common/BoxTests.h"

PlayerTurn playerTurn(const SDL_Rect& player, bool hitByBadGuy,
                      const std::vector<PeopleSpot>& people, const std::vector<LyingItem>& items,
                      const SolidTiles& walls, bool indicator) {
    PlayerTurn turn;
    turn.indicator = indicator;

    // A person on the bound always talks and leaves the indicator alone;
    // the indicator shows whether he met the last person off the bound.
    int spotsTalking = 0;
    int lastOffBound = -1;
    for (const PeopleSpot& spot : people) {
        if (spot.people.empty()) {
            continue;
        }
        if (collides(spot.box, player)) {
            turn.talking.insert(turn.talking.end(), spot.people.begin(), spot.people.end());
            ++spotsTalking;
        }
        if (!onPlayFieldBound(spot.box) && spot.people.back() > lastOffBound) {
            lastOffBound = spot.people.back();
            turn.indicator = boxesMeet(spot.box, player);
        }
    }
    if (spotsTalking > 1) {
        std::sort(turn.talking.begin(), turn.talking.end());
    }

    // His own tests leave the indicator alone while he is on the bound.
    const bool onBound = onPlayFieldBound(player);
    for (const LyingItem& item : items) {
        if (collides(player, item.box)) {
            turn.touched.push_back(item.slot);
        }
    }
    if (!onBound && !items.empty()) {
        turn.indicator = boxesMeet(player, items.back().box);
    }

    const bool walled = walls.met(player) >= 0;
    if (!onBound && walls.last() >= 0) {
        turn.indicator = boxesMeet(player, walls.box(walls.last()));
    }
    turn.undone = hitByBadGuy || !turn.talking.empty() || walled;
    return turn;
}
