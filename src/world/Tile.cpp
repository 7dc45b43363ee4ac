/*
 * Computes the boxes of the grid's cells and of the tile sheet's clips with the same arithmetic.
 * tileClip passes a type to cellBox as if it were a cell number, and tileSheetSize takes the
 * furthest edges over all those clips.
 */
#include "world/Tile.h"

#include <algorithm>

#include "common/Constants.h"

Tile::Tile(int x, int y, int type) : box(), type(type) {
    box.x = static_cast<Sint16>(x);
    box.y = static_cast<Sint16>(y);
    box.w = game::tileSize;
    box.h = game::tileSize;
}

SDL_Rect cellBox(int cell) {
    SDL_Rect box{};
    // Cell 23 lies in column 3 of row 1, which gives x 150 and y 50.
    box.x = static_cast<Sint16>(cell % game::tileColumns * game::tileSize);
    box.y = static_cast<Sint16>(cell / game::tileColumns * game::tileSize);
    box.h = game::tileSize;
    box.w = game::tileSize;
    return box;
}

SDL_Rect tileClip(int type) {
    // The sheet holds the tile types in the same 20-column grid as an area's cells.
    return cellBox(type);
}

SDL_Rect tileSheetSize() {
    SDL_Rect size{};
    for (int type = 0; type < game::tileTypeCount; ++type) {
        const SDL_Rect clip = tileClip(type);
        size.w = std::max<Uint16>(size.w, static_cast<Uint16>(clip.x + clip.w));
        size.h = std::max<Uint16>(size.h, static_cast<Uint16>(clip.y + clip.h));
    }
    return size;
}

void drawTile(SDL_Surface* sheet, SDL_Rect& clip, SDL_Surface* screen, Tile& tile) {
    SDL_UpperBlit(sheet, &clip, screen, &tile.box);
}
