/*
 * Paints the natural obstacles, each from fixed shapes and seeds. The two waters cover the tile
 * directly. The trees, the boulder and the hedge follow one sequence: ground from the
 * GroundPainter, a shadow on it, the object on a separate layer filled with the transparent
 * colour, an outline round that layer, and last the layer laid over the ground. The separate layer
 * matters because the outline has to find where the object ends, which could not be told once it
 * was mixed with the grass.
 */
#include "NaturePainter.h"

#include "TileTypes.h"

namespace artgen {

namespace {

constexpr int S = tile::size;
// Marks the empty pixels of a layer. An object must not use this colour itself, or the ground
// would show through there; Palette::load reports colours that come near it.
constexpr Rgb clear = Palette::transparent;

}  // namespace

// Both references are kept, so the palette and the ground painter must outlive this object.
NaturePainter::NaturePainter(const Palette& palette, const GroundPainter& ground)
    : palette(palette), ground(ground) {}

bool NaturePainter::paint(int type, Canvas& t) const {
    switch (type) {
        case tile::Water:
            water(t);
            return true;
        case tile::MarshWater:
            marshWater(t);
            return true;
        case tile::Oak:
            oak(t);
            return true;
        case tile::Pine:
            pine(t);
            return true;
        case tile::Boulder:
            boulder(t);
            return true;
        case tile::Hedge:
            hedge(t);
            return true;
        case tile::DeadTree:
            deadTree(t);
            return true;
        default:
            return false;
    }
}

void NaturePainter::water(Canvas& t) const {
    const std::uint32_t seed = 2121;
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Long swells across, with a little sparkle.
            const int swell = smoothNoise(x, y * 3, 10, S * 3, seed);
            Rgb colour = palette.colour("water");
            if (swell < 90) {
                colour = palette.colour("water_dark");
            } else if (swell > 185) {
                colour = palette.colour("water_light");
            }
            t.set(x, y, colour);
        }
    }
    // Left end and crest row of each wave. A wave is eight pixels wide with both ends one row
    // lower; the light line beneath fills only the six pixels between the ends, so it leaves the
    // foam alone.
    const int waves[6][2] = {{6, 7}, {28, 4}, {17, 21}, {38, 24}, {5, 37}, {29, 41}};
    for (const auto& w : waves) {
        t.line(w[0], w[1] + 1, w[0] + 1, w[1], palette.colour("foam"));
        t.line(w[0] + 2, w[1], w[0] + 5, w[1], palette.colour("foam"));
        t.line(w[0] + 6, w[1], w[0] + 7, w[1] + 1, palette.colour("foam"));
        t.line(w[0] + 1, w[1] + 1, w[0] + 6, w[1] + 1, palette.colour("water_light"));
    }
}

void NaturePainter::marshWater(Canvas& t) const {
    const std::uint32_t seed = 2222;
    t.mottle(palette.colour("bog"), palette.colour("bog_light"), palette.colour("bog_dark"), seed);
    // Lily pads with a notch, and a few bubbles.
    const int pads[3][3] = {{13, 14, 5}, {36, 30, 6}, {17, 39, 4}};
    for (const auto& p : pads) {
        t.fillEllipse(p[0], p[1], p[2] + 1, p[2], palette.colour("outline"));
        t.fillEllipse(p[0], p[1], p[2], p[2] - 1, palette.colour("lily"));
        // The radii are halved as integers: radius 5 gives a highlight of 2 by 1. A pad smaller
        // than 4 would bring the height down to 0 or less.
        t.fillEllipse(p[0] - 1, p[1] - 1, p[2] / 2, p[2] / 2 - 1, palette.colour("lily_light"));
        // The notch is a line of bog colour from the centre to the right rim, so it must come
        // after the pad it cuts.
        t.line(p[0], p[1], p[0] + p[2], p[1] - 1, palette.colour("bog"));
    }
    const int bubbles[3][2] = {{30, 9}, {40, 16}, {7, 27}};
    for (const auto& b : bubbles) {
        t.set(b[0], b[1], palette.colour("bog_light"));
        t.set(b[0] + 1, b[1] - 1, palette.colour("foam"));
    }
}

void NaturePainter::oak(Canvas& t) const {
    ground.grass(t, 2323);
    // The shadow lies on the ground canvas, to the right of and below the crown, and has to be
    // there before the tree is laid on top.
    t.shadeEllipse(29, 38, 20, 10, 62);
    Canvas layer(S, S, clear);
    layer.fillRect(22, 30, 7, 16, palette.colour("bark"));
    layer.fillRect(26, 30, 3, 16, palette.colour("bark_dark"));
    // The crown covers the top of the trunk, so it is drawn second. The dark ellipse reaches x 46
    // and y 40, the lighter one only 42 and 35, which leaves a shaded rim at the lower right.
    layer.fillEllipse(25, 21, 21, 19, palette.colour("leaf_dark"));
    layer.fillEllipse(23, 19, 19, 16, palette.colour("leaf"));
    const int lights[5][3] = {{15, 12, 6}, {25, 9, 5}, {12, 23, 4}, {22, 18, 5}, {33, 15, 4}};
    for (const auto& l : lights) {
        layer.fillEllipse(l[0], l[1], l[2], l[2] - 1, palette.colour("leaf_light"));
    }
    // The dark tufts come after the light ones and break up the crown where they overlap.
    const int darks[4][3] = {{33, 30, 5}, {20, 33, 4}, {39, 22, 3}, {29, 24, 3}};
    for (const auto& d : darks) {
        layer.fillEllipse(d[0], d[1], d[2], d[2] - 1, palette.colour("leaf_dark"));
    }
    layer.speckleShape(palette.colour("leaf_light"), 12, 2324, clear);
    // Outlining comes once the shape is complete; anything added later would lie over the line or
    // outside it.
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void NaturePainter::pine(Canvas& t) const {
    ground.darkGrass(t, 2424);
    t.shadeEllipse(28, 41, 19, 8, 60);
    Canvas layer(S, S, clear);
    layer.fillRect(23, 38, 5, 9, palette.colour("bark_dark"));
    // Three tiers, the lowest widest; lit from the left.
    for (int tier = 0; tier < 3; ++tier) {
        // The tiers span rows 2..19, 13..30 and 24..41 and reach 9, 15 and 21 pixels to each side.
        // The overlap lets each lower tier rise in front of the one above.
        const int apex = 2 + tier * 11;
        const int base = apex + 17;
        const int half = 9 + tier * 6;
        for (int y = apex; y <= base; ++y) {
            // Multiplies before dividing, as the integer quotient alone would be lost. In the top
            // tier at y 10 the reach is 9 * 8 / 17 = 4, so x runs from 21 to 29, with 21..23 lit
            // and 28..29 dark.
            const int reach = half * (y - apex) / (base - apex);
            for (int x = 25 - reach; x <= 25 + reach; ++x) {
                const bool lit = x < 25 - reach / 3;
                Rgb colour = palette.colour(lit ? "pine_light" : "pine");
                // The dark base row stays visible on both sides of the next tier and separates the
                // two.
                if (x > 25 + reach / 2 || y == base) {
                    colour = palette.colour("pine_dark");
                }
                layer.set(x, y, colour);
            }
        }
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void NaturePainter::boulder(Canvas& t) const {
    ground.grass(t, 2525);
    t.shadeEllipse(28, 36, 21, 11, 60);
    Canvas layer(S, S, clear);
    // One dark mass lies underneath, with lighter lumps on top. What they leave uncovered becomes
    // the shaded underside.
    layer.fillEllipse(25, 29, 20, 14, palette.colour("rock_dark"));
    layer.fillEllipse(18, 22, 11, 10, palette.colour("rock"));
    layer.fillEllipse(31, 23, 12, 11, palette.colour("rock"));
    layer.fillEllipse(24, 29, 17, 11, palette.colour("rock"));
    layer.fillEllipse(17, 19, 6, 5, palette.colour("rock_light"));
    layer.fillEllipse(29, 18, 6, 4, palette.colour("rock_light"));
    layer.fillEllipse(34, 33, 8, 5, palette.colour("rock_dark"));
    layer.line(24, 17, 27, 26, palette.colour("rock_dark"));
    layer.line(27, 26, 24, 34, palette.colour("rock_dark"));
    layer.speckleShape(palette.colour("rock_dark"), 25, 2526, clear);
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Moss is chosen by colour and not by place, so the cracks, the dark speckles and the
            // underside can all grow it, about one pixel in five. This has to follow every step
            // that paints rock_dark.
            if (layer.get(x, y) == palette.colour("rock_dark") && noise(x, y, 2527) % 5 == 0) {
                layer.set(x, y, palette.colour("moss"));
            }
        }
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void NaturePainter::hedge(Canvas& t) const {
    // A clipped bush filling the tile: a row of them makes a hedge.
    const std::uint32_t seed = 3434;
    ground.grass(t, seed);
    t.shadeEllipse(27, 44, 23, 6, 60);
    // Two canvases work together here: this one holds the leaf texture for the whole tile, while
    // the layer below first serves only as the silhouette.
    Canvas leaves(S, S, {});
    leaves.mottle(palette.colour("hedge"), palette.colour("hedge_light"),
                  palette.colour("hedge_dark"), seed);
    Canvas layer(S, S, clear);
    layer.fillRect(4, 6, 42, 36, palette.colour("hedge"));
    // The bumps break up the straight sides of the rectangle. Those at mid height reach the left
    // and right tile edges, so that neighbouring hedges meet.
    const int bumps[8][3] = {{9, 9, 7},   {25, 6, 8},  {41, 9, 7},  {6, 24, 6},
                             {44, 24, 6}, {10, 38, 7}, {25, 40, 8}, {40, 38, 7}};
    for (const auto& b : bumps) {
        layer.fillEllipse(b[0], b[1], b[2], b[2] - 1, palette.colour("hedge"));
    }
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Texture goes only where the silhouette is filled. The flat hedge colour painted
            // before is replaced throughout.
            if (layer.get(x, y) == clear) {
                continue;
            }
            Rgb colour = leaves.get(x, y);
            // Lit from the top left, in shade toward the bottom.
            if (y > 34) {
                colour = scaled(colour, 72);
            } else if (y < 12 && x < 30 && noise(x, y, seed + 2) % 3 == 0) {
                colour = palette.colour("hedge_light");
            }
            layer.set(x, y, colour);
        }
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void NaturePainter::deadTree(Canvas& t) const {
    ground.deadGrass(t, 3636);
    t.shadeEllipse(28, 44, 14, 5, 60);
    Canvas layer(S, S, clear);
    const Rgb wood = palette.colour("deadwood");
    const Rgb dark = palette.colour("deadwood_dark");
    layer.fillRect(22, 22, 6, 24, wood);
    layer.fillRect(26, 22, 2, 24, dark);
    // The foot is wider than the trunk and is drawn last, so its plain wood covers the trunk's
    // dark side there.
    layer.fillRect(20, 43, 10, 3, wood);
    // Start and end point of each branch. The last one forks from the third: at x 36 that line is
    // at about y 17. Each branch gets a dark copy one pixel to the right, which thickens it and
    // shades it like the trunk.
    const int branches[7][4] = {{24, 24, 10, 8}, {25, 22, 26, 4},  {26, 26, 41, 12},
                                {23, 32, 9, 24}, {27, 30, 42, 27}, {14, 15, 8, 14},
                                {36, 17, 42, 9}};
    for (const auto& b : branches) {
        layer.line(b[0], b[1], b[2], b[3], wood);
        layer.line(b[0] + 1, b[1], b[2] + 1, b[3], dark);
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

}  // namespace artgen
