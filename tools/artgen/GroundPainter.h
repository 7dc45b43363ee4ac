#pragma once

#include <cstdint>

#include "Canvas.h"
#include "Palette.h"

namespace artgen {

// Draws the flat ground the player walks on. The other painters use its
// grounds as the backgrounds of what stands on them.
class GroundPainter {
  public:
    explicit GroundPainter(const Palette& palette);

    // Paints a walkable ground type onto a 50x50 tile; false for a type it
    // does not draw.
    bool paint(int type, Canvas& tile) const;

    void grass(Canvas& tile, std::uint32_t seed) const;
    void darkGrass(Canvas& tile, std::uint32_t seed) const;
    void deadGrass(Canvas& tile, std::uint32_t seed) const;
    void dirt(Canvas& tile, std::uint32_t seed) const;
    void forestFloor(Canvas& tile, std::uint32_t seed) const;
    void graveEarth(Canvas& tile, std::uint32_t seed) const;

    // Rows of stones or bricks: each row `rowHeight` high, cut where `cuts`
    // says (x positions in 0..49, first 0), every row shifted by `shift`
    // more. Seams wrap around, so neighbouring tiles join.
    struct Bond {
        int rowHeight;
        int cuts[6];
        int cutCount;
        int shift;
        const char* face;
        const char* light;
        const char* dark;
        const char* joint;
    };
    void bond(Canvas& tile, const Bond& pattern, std::uint32_t seed) const;

  private:
    // Short strokes, as blades of grass.
    void blades(Canvas& tile, const char* light, const char* dark, int count,
                std::uint32_t seed) const;

    void flowers(Canvas& tile) const;
    void cobbles(Canvas& tile) const;
    void sand(Canvas& tile) const;
    void woodFloor(Canvas& tile) const;
    void flagstones(Canvas& tile) const;
    void gravel(Canvas& tile) const;
    void mud(Canvas& tile) const;
    void wheat(Canvas& tile) const;
    void marshGrass(Canvas& tile) const;
    void brickPaving(Canvas& tile) const;
    void fallenLeaves(Canvas& tile) const;

    const Palette& palette;
};

}  // namespace artgen
