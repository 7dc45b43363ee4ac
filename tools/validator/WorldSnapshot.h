#pragma once

#include <array>
#include <vector>

#include "SDL.h"
#include "common/Constants.h"
#include "engine/Engine.h"

// One tile of an area as the game loaded it.
struct TileCell {
    int type;
    SDL_Rect box;
};

// The tiles of one area, kept so that every area can be looked at without
// reloading its map.
struct AreaTiles {
    int column = 0;
    int row = 0;
    bool loaded = false;
    std::vector<TileCell> cells;
};

// The game's world as the Engine loads it: each area's tiles read by the
// Engine's own setUpTiles, and every sprite drawn once by its own drawing
// code, which is what gives the sprites' boxes their sizes.
class WorldSnapshot {
  public:
    // Leaves the Engine's player back at his start in area (0,0).
    explicit WorldSnapshot(Engine& engine);

    const AreaTiles& tiles(int column, int row) const;
    Engine& engine() const { return game; }

    static int index(int column, int row) { return column * game::worldRows + row; }

  private:
    Engine& game;
    std::array<AreaTiles, game::areaCount> areas;
};
