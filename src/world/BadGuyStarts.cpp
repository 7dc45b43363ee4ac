/*
 * Turns random draws into starting places, two draws for each bad guy. forWorld runs next() on its
 * own copy of the draws, area after area, so the caller's draws do not advance.
 */
#include "world/BadGuyStarts.h"

#include <algorithm>

BadGuyStarts::Place BadGuyStarts::next(RandomDraws& draws) {
    const int r1 = draws.next();
    const int r2 = draws.next();
    return {r2 % game::playFieldWidth, r1 % game::playFieldHeight};
}

int BadGuyStarts::built(int count) {
    // Over the limit is lowered to it; below zero builds none.
    return std::clamp(count, 0, game::maxAreaCount);
}

std::array<std::vector<BadGuyStarts::Place>, game::areaCount> BadGuyStarts::forWorld(
    const WorldPlan& world, RandomDraws draws) {
    std::array<std::vector<Place>, game::areaCount> places;
    for (int area = 0; area < game::areaCount; ++area) {
        // One bad guy more or less here would shift the draws, and so the places, of those in
        // later areas.
        const int count = built(world.areas[static_cast<std::size_t>(area)].counts.badGuys);
        places[static_cast<std::size_t>(area)].reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            places[static_cast<std::size_t>(area)].push_back(next(draws));
        }
    }
    return places;
}
