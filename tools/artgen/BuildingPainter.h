#pragma once

#include "Canvas.h"
#include "GroundPainter.h"
#include "Palette.h"

namespace artgen {

// Draws what people built: walls, houses, fences, graves, bridges and
// doorways. The bridges and doorways are walked on and drawn flat; the rest
// blocks and is drawn with outlines and shadows.
class BuildingPainter {
  public:
    BuildingPainter(const Palette& palette, const GroundPainter& ground);

    // Paints a built type onto a 50x50 tile; false for a type it does not
    // draw.
    bool paint(int type, Canvas& tile) const;

  private:
    void stoneWall(Canvas& tile) const;
    void bridgeAcross(Canvas& tile) const;
    void doorway(Canvas& tile) const;
    void woodFence(Canvas& tile) const;
    void stoneCross(Canvas& tile) const;
    void headstone(Canvas& tile) const;
    void timberWall(Canvas& tile) const;
    void windowWall(Canvas& tile) const;
    void roof(Canvas& tile, const char* face, const char* light, const char* dark,
              int scallop) const;
    void ironFence(Canvas& tile) const;
    void crates(Canvas& tile) const;
    // The mound of earth in front of a grave.
    void graveMound(Canvas& tile) const;

    const Palette& palette;
    const GroundPainter& ground;
};

}  // namespace artgen
