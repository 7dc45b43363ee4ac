#pragma once

#include <array>
#include <vector>

#include "common/Constants.h"
#include "common/RandomDraws.h"
#include "world/LevelFiles.h"

// Where the bad guys stand when the game starts. Each bad guy takes two
// draws as his area is built, the first for his y and the second for his
// x, and the areas are built in the order of their index; the draws start
// from the same point at every start, so the places follow from the
// areas' counts alone. The game places its bad guys with next(); the
// editor shows where they will stand with forWorld().
class BadGuyStarts {
  public:
    struct Place {
        int x = 0;
        int y = 0;
    };

    // The next bad guy's top-left, taken from the draws.
    static Place next(RandomDraws& draws);

    // How many bad guys the game builds for a count read from a data file.
    static int built(int count);

    // Every area's bad guys at the start of a game of this world, by area
    // index, from the draws the game starts with.
    static std::array<std::vector<Place>, game::areaCount> forWorld(
        const WorldPlan& world, RandomDraws draws = RandomDraws());
};
