#pragma once

#include <algorithm>

#include "SDL.h"
#include "common/BoxTests.h"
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

// Whether the collision test, run with the box first against every solid
// tile of the grid, finds one: any solid tile at all when the box lies on
// the play field's bound, otherwise one whose box meets it. solidBox(k) is
// the box of the tile in cell k when that tile blocks, null otherwise. A
// tile's box never reaches beyond its cell, so only the cells near the box
// are looked at.
template <typename SolidBox>
bool meetsSolidTile(const SDL_Rect& box, bool anySolid, SolidBox solidBox) {
    if (!anySolid) {
        return false;
    }
    if (onPlayFieldBound(box)) {
        return true;
    }
    const int size = game::tileSize;
    const int left = std::max(0, (box.x - size) / size);
    const int right = std::min(game::tileColumns - 1, (box.x + box.w) / size);
    const int top = std::max(0, (box.y - size) / size);
    const int bottom = std::min(game::tileRows - 1, (box.y + box.h) / size);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const SDL_Rect* tile = solidBox(row * game::tileColumns + column);
            if (tile != nullptr && boxesMeet(box, *tile)) {
                return true;
            }
        }
    }
    return false;
}
