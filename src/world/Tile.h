#pragma once

#include "SDL.h"

// One 50x50 cell of the current area's grid.
class Tile {
  public:
    Tile(int x, int y, int type);

    // The cell on screen; also the destination of the tile's blit.
    SDL_Rect box;
    int type;
};
