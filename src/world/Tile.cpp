#include "world/Tile.h"

#include "common/Constants.h"

Tile::Tile(int x, int y, int type) : box(), type(type) {
    box.x = static_cast<Sint16>(x);
    box.y = static_cast<Sint16>(y);
    box.w = game::tileSize;
    box.h = game::tileSize;
}
