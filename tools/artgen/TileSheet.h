#pragma once

#include <string>
#include <vector>

#include "BuildingPainter.h"
#include "Canvas.h"
#include "GroundPainter.h"
#include "NaturePainter.h"
#include "Palette.h"

namespace artgen {

// The game's tile sheet: 37 tile pictures of 50x50 on a 1000x100 sheet,
// type i at x = 50 * (i mod 20), y = 50 * (i div 20), where the game cuts
// its clips.
class TileSheet {
  public:
    explicit TileSheet(const Palette& palette);

    // One tile's picture; false for a type no painter draws.
    bool paintTile(int type, Canvas& tile) const;
    // The whole sheet; adds a line per problem and returns false on any.
    bool paint(Canvas& sheet, std::vector<std::string>& problems) const;

  private:
    const Palette& palette;
    GroundPainter ground;
    NaturePainter nature;
    BuildingPainter buildings;
};

}  // namespace artgen
