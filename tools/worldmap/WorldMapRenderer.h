#pragma once

#include "common/SurfacePtr.h"
#include "engine/Engine.h"

// Draws the whole world, all six areas side by side as they lie (three
// columns, two rows), each with the game's own drawing code: its tiles,
// then its sprites (starting items, bad guys where they start, NPCs, and
// the player at his start in area (0,0)).
class WorldMapRenderer {
  public:
    // The pixels left dark between neighbouring areas.
    static constexpr int gap = 4;

    explicit WorldMapRenderer(Engine& engine);

    // The picture, in the screen's pixel format; null when SDL fails.
    SurfacePtr render();

  private:
    Engine& engine;
};
