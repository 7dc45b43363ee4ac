#pragma once

#include "SDL.h"
#include "common/Constants.h"

// One 50x50 cell of the current area's grid.
class Tile {
  public:
    Tile(int x, int y, int type);

    // The cell on screen; also the destination of the tile's blit.
    SDL_Rect box;
    int type;
};

// The screen box of cell k of the grid: column k mod 20, row k div 20.
SDL_Rect cellBox(int cell);

// Clip `type` of the tile sheet: 20 to a row, 50 by 50.
SDL_Rect tileClip(int type);
// The least width and height of a tile sheet that holds every clip.
SDL_Rect tileSheetSize();

// Draws a tile as the game does: the clip of its type from the tile sheet,
// blitted with the tile's own box as the destination.
void drawTile(SDL_Surface* sheet, SDL_Rect& clip, SDL_Surface* screen, Tile& tile);
