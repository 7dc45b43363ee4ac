/*
 * Records the boxes of an area's solid tiles by cell and finds the first one that a given box runs
 * into. Both builders go through the cells in ascending order, which add relies on to keep the
 * first and last cell right.
 */
#include "world/SolidTiles.h"

#include <algorithm>

#include "common/BoxTests.h"

void SolidTiles::add(int cell, const SDL_Rect& box) {
    solid[cell] = true;
    boxes[cell] = box;
    firstCell = firstCell < 0 ? cell : firstCell;
    lastCell = cell;
}

SolidTiles SolidTiles::of(const std::array<std::unique_ptr<Tile>, game::tileCount>& tiles) {
    SolidTiles walls;
    for (int k = 0; k < game::tileCount; ++k) {
        if (tiles[k] && game::isSolidTileType(tiles[k]->type)) {
            walls.add(k, tiles[k]->box);
        }
    }
    return walls;
}

SolidTiles SolidTiles::ofMap(const std::vector<int>& types) {
    SolidTiles walls;
    // A short map leaves the remaining cells empty; numbers beyond the grid are not read.
    for (int k = 0; k < game::tileCount && k < static_cast<int>(types.size()); ++k) {
        if (game::isSolidTileType(types[k])) {
            walls.add(k, cellBox(k));
        }
    }
    return walls;
}

int SolidTiles::met(const SDL_Rect& box) const {
    if (firstCell < 0 || onPlayFieldBound(box)) {
        return firstCell;
    }
    const int size = game::tileSize;
    // The search starts up to one cell early: with 50-pixel tiles, x 120 lies in column 2 but (120
    // - 50) / 50 gives 1. The clamps keep the indexes inside the grid.
    const int left = std::max(0, (box.x - size) / size);
    const int right = std::min(game::tileColumns - 1, (box.x + box.w) / size);
    const int top = std::max(0, (box.y - size) / size);
    const int bottom = std::min(game::tileRows - 1, (box.y + box.h) / size);
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            const int cell = row * game::tileColumns + column;
            if (solid[cell] && boxesMeet(box, boxes[cell])) {
                return cell;
            }
        }
    }
    return -1;
}
