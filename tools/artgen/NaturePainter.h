#pragma once

#include "Canvas.h"
#include "GroundPainter.h"
#include "Palette.h"

namespace artgen {

// Draws what nature puts in the player's way: water, trees, rocks and
// hedges. Everything it draws blocks, so it stands out from the ground
// with a dark outline and a shadow.
class NaturePainter {
  public:
    NaturePainter(const Palette& palette, const GroundPainter& ground);

    // Paints a blocking nature type onto a 50x50 tile; false for a type it
    // does not draw.
    bool paint(int type, Canvas& tile) const;

  private:
    void water(Canvas& tile) const;
    void marshWater(Canvas& tile) const;
    void oak(Canvas& tile) const;
    void pine(Canvas& tile) const;
    void boulder(Canvas& tile) const;
    void hedge(Canvas& tile) const;
    void deadTree(Canvas& tile) const;

    const Palette& palette;
    const GroundPainter& ground;
};

}  // namespace artgen
