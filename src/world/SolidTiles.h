#pragma once

#include <array>
#include <memory>
#include <vector>

#include "SDL.h"
#include "common/Constants.h"
#include "world/Tile.h"

// The solid tiles of an area's grid, cell by cell: what blocks the player
// and the bad guys. The game takes them from its current tiles, the tools
// from a map's numbers.
class SolidTiles {
  public:
    // The tiles in their cells; an empty cell holds none.
    static SolidTiles of(const std::array<std::unique_ptr<Tile>, game::tileCount>& tiles);
    // A map's tile numbers, each tile in its cell (cellBox).
    static SolidTiles ofMap(const std::vector<int>& types);

    // The first and the last cell, in map order, that holds a solid tile;
    // -1 when none does.
    int first() const { return firstCell; }
    int last() const { return lastCell; }
    // The box of the tile in the cell.
    const SDL_Rect& box(int cell) const { return boxes[cell]; }

    // The wall search: the first cell, in map order, whose solid tile the
    // collision test finds when run with the box first, or -1. On or beyond
    // the play field's bound that is the first solid tile of all; elsewhere
    // the first whose box meets the box. A tile's box never reaches beyond
    // its cell, so only the cells near the box are looked at.
    int met(const SDL_Rect& box) const;

  private:
    void add(int cell, const SDL_Rect& box);

    std::array<bool, game::tileCount> solid{};
    std::array<SDL_Rect, game::tileCount> boxes{};
    int firstCell = -1;
    int lastCell = -1;
};
