#pragma once

#include <array>
#include <string>
#include <vector>

#include "SDL.h"
#include "common/Constants.h"

// The width and height of a picture, as loaded.
struct PictureSize {
    int w = 0;
    int h = 0;
};

// The pictures whose sizes give the sprites their boxes when drawn: the
// player, the NPC and the weapon, health and key items (by ItemType).
struct SpriteSizes {
    PictureSize player;
    PictureSize npc;
    std::array<PictureSize, 3> items;

    // The sizes of the bitmaps in a directory; 0 by 0 for one that does
    // not load.
    static SpriteSizes fromDirectory(const std::string& directory);
};

// A place a problem is about: a box in an area (index column * 2 + row).
struct WorldMark {
    int area;
    SDL_Rect box;
};

// What the checks found in a world.
struct WorldVerdict {
    // Every problem, one line each, in the order they were found.
    std::vector<std::string> problems;
    // What the checks looked at.
    std::string summary;
    // Per area, per cell: whether a position the player can reach covers it.
    std::array<std::vector<bool>, game::areaCount> reached;
    // Where the problems are: people and items he cannot reach, traps, dead
    // ends, passages that do not line up, things in walls, an open border.
    std::vector<WorldMark> marks;
};
