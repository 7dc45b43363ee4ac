#pragma once

#include "SDL.h"

// One 50x50 cell of the current area's grid.
class Tile {
  public:
    Tile(int x, int y, int type);
    Tile(const Tile& other);
    Tile& operator=(const Tile& other) = default;
    ~Tile();

    // The cell on screen; also the destination of the tile's blit.
    SDL_Rect box;
    int type;
};
