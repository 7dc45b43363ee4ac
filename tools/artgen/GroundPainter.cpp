/*
 * Paints ground tiles out of noise that is fed an index or pixel position, a salt and a fixed
 * seed, with no running random generator, so a pattern depends only on those numbers. paint()
 * chooses a routine by tile type. Natural grounds lay a mottled base and scatter small marks over
 * it, stone and brick grounds hand a table to bond(), and wood and wheat are worked out pixel by
 * pixel. Marks are drawn back to front, so the order of calls decides what covers what. Colours
 * are looked up by name, and a misspelt name shows up as black and in the palette's list of
 * unknown names.
 */
#include "GroundPainter.h"

#include "TileTypes.h"

namespace artgen {

namespace {

constexpr int S = tile::size;

// A value in 0..range-1 from the noise at (i, salt).
int pick(int i, int salt, std::uint32_t seed, int range) {
    // Callers give each property of a mark its own salt, so that x, y and colour vary separately
    // for the same i. The range must be above zero, since it is the divisor.
    return static_cast<int>(noise(i, salt, seed) % static_cast<std::uint32_t>(range));
}

}  // namespace

// Only a reference is kept, so the palette must outlive the painter.
GroundPainter::GroundPainter(const Palette& palette) : palette(palette) {}

bool GroundPainter::paint(int type, Canvas& t) const {
    // Gives each type its own seed: type 3, for example, gets 3 * 101 + 7 = 310. Renumbering a
    // tile type therefore changes the look of the grounds that take this seed, while the others
    // hold a constant of their own.
    const auto seed = static_cast<std::uint32_t>(type * 101 + 7);
    switch (type) {
        case tile::Grass:
            grass(t, seed);
            return true;
        case tile::Flowers:
            flowers(t);
            return true;
        case tile::DirtPath:
            dirt(t, seed);
            return true;
        case tile::Cobbles:
            cobbles(t);
            return true;
        case tile::Sand:
            sand(t);
            return true;
        case tile::WoodFloor:
            woodFloor(t);
            return true;
        case tile::Flagstones:
            flagstones(t);
            return true;
        case tile::GraveEarth:
            graveEarth(t, seed);
            return true;
        case tile::DeadGrass:
            deadGrass(t, seed);
            return true;
        case tile::ForestFloor:
            forestFloor(t, seed);
            return true;
        case tile::Gravel:
            gravel(t);
            return true;
        case tile::Mud:
            mud(t);
            return true;
        case tile::Wheat:
            wheat(t);
            return true;
        case tile::MarshGrass:
            marshGrass(t);
            return true;
        case tile::BrickPaving:
            brickPaving(t);
            return true;
        case tile::FallenLeaves:
            fallenLeaves(t);
            return true;
        case tile::DarkGrass:
            darkGrass(t, seed);
            return true;
        default:
            // The canvas has not been touched at this point, so the caller can offer the same tile
            // to another painter.
            return false;
    }
}

void GroundPainter::blades(Canvas& t, const char* light, const char* dark, int count,
                           std::uint32_t seed) const {
    for (int i = 0; i < count; ++i) {
        const int x = pick(i, 1, seed, S);
        // A blade covers rows y - 1 to y + 1. With S at 50, y runs from 1 to 47, which keeps the
        // blade within rows 0 to 48.
        const int y = pick(i, 2, seed, S - 3) + 1;
        // Every third blade is light, so 34 blades come out as 12 light and 22 dark.
        const Rgb colour = palette.colour(i % 3 == 0 ? light : dark);
        t.set(x, y, colour);
        t.set(x, y + 1, colour);
        // The tip leans right for even i and left for odd i, which stops the strokes from looking
        // combed.
        t.set(x + (i % 2 == 0 ? 1 : -1), y - 1, colour);
    }
}

void GroundPainter::grass(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("grass"), palette.colour("grass_light"), palette.colour("grass_dark"),
             seed);
    // The blades take the lighter and darker tones of the mottle beneath them, so they read as
    // relief and not as a new colour.
    blades(t, "grass_light", "grass_dark", 34, seed);
}

void GroundPainter::darkGrass(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("grass_dark"), palette.colour("grass"), palette.colour("grass_deep"),
             seed);
    blades(t, "grass", "grass_deep", 40, seed);
}

void GroundPainter::deadGrass(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("dead_grass"), palette.colour("dead_grass_light"),
             palette.colour("dead_grass_dark"), seed);
    blades(t, "dead_grass_light", "dead_grass_dark", 30, seed);
}

void GroundPainter::dirt(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("dirt"), palette.colour("dirt_light"), palette.colour("dirt_dark"),
             seed);
    for (int i = 0; i < 9; ++i) {
        // A pebble is a 2x2 block, two light pixels over two dark ones as its shadow. Stopping x
        // and y at 47 keeps the whole block on the tile.
        const int x = pick(i, 3, seed, S - 2);
        const int y = pick(i, 4, seed, S - 2);
        t.set(x, y, palette.colour("pebble"));
        t.set(x + 1, y, palette.colour("pebble"));
        t.set(x, y + 1, palette.colour("dirt_dark"));
        t.set(x + 1, y + 1, palette.colour("dirt_dark"));
    }
}

void GroundPainter::forestFloor(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("forest_floor"), palette.colour("forest_floor_light"),
             palette.colour("forest_floor_dark"), seed);
    for (int i = 0; i < 34; ++i) {
        const int x = pick(i, 5, seed, S);
        const int y = pick(i, 6, seed, S);
        // Needles fall two pixels down and two to the side, alternately right and left, so that
        // they cross one another.
        const int slope = i % 2 == 0 ? 1 : -1;
        t.line(x, y, x + 2 * slope, y + 2, palette.colour("needles"));
    }
}

void GroundPainter::graveEarth(Canvas& t, std::uint32_t seed) const {
    t.mottle(palette.colour("soil"), palette.colour("soil_light"), palette.colour("soil_dark"),
             seed);
    for (int i = 0; i < 7; ++i) {
        // Clod centres stay within 4..45 both ways, so a clod of radius 2 by 1 is not cut off by
        // the tile edge.
        const int x = pick(i, 7, seed, S - 8) + 4;
        const int y = pick(i, 8, seed, S - 8) + 4;
        t.fillEllipse(x, y, 2, 1, palette.colour("soil_dark"));
        t.set(x - 1, y - 1, palette.colour("soil_light"));
    }
    t.speckle(palette.colour("bone"), 3, seed + 9);
}

void GroundPainter::flowers(Canvas& t) const {
    // This routine is not handed the seed, so it repeats the formula from paint(). Keep the two in
    // step if the formula changes.
    grass(t, tile::Flowers * 101 + 7);
    static const char* const petals[] = {"flower_white", "flower_yellow", "flower_red",
                                         "flower_blue"};
    const std::uint32_t seed = 4242;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int i = row * 4 + column;
            // Leaves about three of every ten cells empty, so the 4x4 grid does not show.
            if (pick(i, 1, seed, 10) >= 7) {
                continue;
            }
            // Cells are 12 pixels apart and the centre sits 3 to 9 pixels into its cell. In column
            // 0 the petals reach x 10 at most, and in column 1 they begin at x 14 at the earliest,
            // so flowers never touch.
            const int cx = column * 12 + 3 + pick(i, 2, seed, 7);
            const int cy = row * 12 + 3 + pick(i, 3, seed, 7);
            const Rgb petal = palette.colour(petals[pick(i, 4, seed, 4)]);
            // A dark pixel down and to the right acts as the shadow. The petals take only the four
            // straight neighbours, so they do not cover it.
            t.set(cx + 1, cy + 1, palette.colour("grass_deep"));
            t.set(cx - 1, cy, petal);
            t.set(cx + 1, cy, petal);
            t.set(cx, cy - 1, petal);
            t.set(cx, cy + 1, petal);
            t.set(cx, cy, palette.colour("flower_heart"));
        }
    }
}

// Works backwards from each pixel to the stone it belongs to, instead of drawing stones one at a
// time. That way a stone that runs off the right edge carries on at the left without special
// handling. rowHeight should divide the tile size, as 5, 10 and 25 do, so that the last row ends
// in a full joint.
void GroundPainter::bond(Canvas& t, const Bond& pattern, std::uint32_t seed) const {
    const Rgb face = palette.colour(pattern.face);
    const Rgb light = palette.colour(pattern.light);
    const Rgb dark = palette.colour(pattern.dark);
    const Rgb joint = palette.colour(pattern.joint);
    for (int y = 0; y < S; ++y) {
        const int row = y / pattern.rowHeight;
        const int ly = y % pattern.rowHeight;
        for (int x = 0; x < S; ++x) {
            // Moves the pixel into the unshifted row. For cobbles at x 10, y 14: row 1, ly 4,
            // shifted 10 + 7 = 17, which falls between the cuts 13 and 25, giving stone 1 with lx
            // 4 and width 12.
            const int shifted = (x + row * pattern.shift) % S;
            int start = 0;
            int end = S;
            int stone = 0;
            // The last cut at or before the pixel wins, so cuts must ascend. cutCount must match
            // the cuts given: the unused entries are 0, and counting one of them would match every
            // pixel and turn the row into a single stone.
            for (int c = 0; c < pattern.cutCount; ++c) {
                if (pattern.cuts[c] <= shifted) {
                    start = pattern.cuts[c];
                    stone = c;
                    end = c + 1 < pattern.cutCount ? pattern.cuts[c + 1] : S;
                }
            }
            const int lx = shifted - start;
            const int width = end - start;
            // The joint is the last row and last column of each stone, so one stone supplies the
            // line between itself and the next.
            const bool seam = ly == pattern.rowHeight - 1 || lx == width - 1;
            // The last face pixel is at width - 2, just before the joint. Giving the four face
            // corners to the joint colour rounds the stone.
            const bool corner =
                (ly == 0 || ly == pattern.rowHeight - 2) && (lx == 0 || lx == width - 2);
            if (seam || corner) {
                t.set(x, y, joint);
                continue;
            }
            // Each stone its own shade; lit from the top left.
            Rgb colour = mix(face, light, static_cast<int>(noise(stone, row, seed) % 90));
            // About one face pixel in nine gets a darker fleck.
            if (noise(x, y, seed + 3) % 9 == 0) {
                colour = mix(colour, dark, 110);
            }
            // The edges replace the mixed shade altogether, so the bevel is equally clear on light
            // and dark stones.
            if (ly == 0 || lx == 0) {
                colour = light;
            } else if (ly == pattern.rowHeight - 2 || lx == width - 2) {
                colour = dark;
            }
            t.set(x, y, colour);
        }
    }
}

void GroundPainter::cobbles(Canvas& t) const {
    // The cuts give stones 13, 12, 13 and 12 pixels wide, joint included. Each row slides 7
    // further, so upright joints do not line up from one row to the next.
    const Bond pattern{10,      {0, 13, 25, 38}, 4, 7, "cobble", "cobble_light", "cobble_dark",
                       "mortar"};
    bond(t, pattern, 404);
}

void GroundPainter::brickPaving(Canvas& t) const {
    // A height of 5 leaves four face rows and one joint row, ten courses to a tile.
    const Bond pattern{
        5, {0, 13, 25, 38}, 4, 6, "brick", "brick_light", "brick_dark", "brick_joint"};
    bond(t, pattern, 1818);
}

void GroundPainter::flagstones(Canvas& t) const {
    // Two rows of two slabs. The shift of 12 puts the second row's cuts at x 13 and 38, near the
    // middle of the slabs above.
    const Bond pattern{25,      {0, 25}, 2, 12, "flagstone", "flagstone_light", "flagstone_dark",
                       "mortar"};
    bond(t, pattern, 707);
    t.speckle(palette.colour("flagstone_dark"), 30, 708);
}

void GroundPainter::sand(Canvas& t) const {
    const std::uint32_t seed = 505;
    t.mottle(palette.colour("sand"), palette.colour("sand_light"), palette.colour("sand_dark"),
             seed);
    // Ripples left by wind and water.
    for (int i = 0; i < 5; ++i) {
        // A ripple is 11 pixels wide, so x stops at 39 and its end at 49.
        const int x = pick(i, 1, seed, S - 12) + 2;
        // Each ripple has its own band of ten rows. It starts 4 to 6 rows down and strays one row
        // either way, so ripples cannot cross.
        const int y = i * 10 + 4 + pick(i, 2, seed, 3);
        t.line(x, y, x + 3, y - 1, palette.colour("sand_dark"));
        t.line(x + 4, y - 1, x + 8, y - 1, palette.colour("sand_dark"));
        t.line(x + 9, y - 1, x + 10, y, palette.colour("sand_dark"));
        t.line(x + 1, y + 1, x + 9, y, palette.colour("sand_light"));
    }
}

void GroundPainter::woodFloor(Canvas& t) const {
    const std::uint32_t seed = 606;
    for (int y = 0; y < S; ++y) {
        const int plank = y / 10;
        // Spreads the butt joints out: planks 0 to 4 get theirs at x 11, 30, 49, 18 and 37.
        const int joint = (plank * 19 + 11) % S;
        for (int x = 0; x < S; ++x) {
            Rgb colour = mix(palette.colour("wood"), palette.colour("wood_light"),
                             static_cast<int>(noise(plank, 0, seed) % 120));
            // Scaling y by 8 makes the noise change eight times faster down the plank than along
            // it, which draws it out into lengthwise grain. Adding the plank number to the seed
            // stops the grain from running across the gap.
            const int grain = smoothNoise(x, y * 8, 10, S * 8, seed + plank);
            if (grain < 70) {
                colour = mix(colour, palette.colour("wood_dark"), 120);
            }
            // Gap and joint are tested before the lit top edge, so the joint stays dark over the
            // plank's full height.
            if (y % 10 == 9 || x == joint) {
                colour = palette.colour("wood_deep");
            } else if (y % 10 == 0) {
                colour = mix(colour, palette.colour("wood_light"), 140);
            }
            t.set(x, y, colour);
        }
    }
}

void GroundPainter::gravel(Canvas& t) const {
    const std::uint32_t seed = 1313;
    t.mottle(palette.colour("gravel"), palette.colour("gravel_light"),
             palette.colour("gravel_dark"), seed);
    for (int i = 0; i < 60; ++i) {
        const int x = pick(i, 1, seed, S);
        const int y = pick(i, 2, seed, S);
        // A stone is a tone alternating with i, a light pixel beside it and a dark one below.
        // Later stones may cover parts of earlier ones, which makes them look heaped.
        t.set(x, y, palette.colour(i % 2 == 0 ? "cobble_light" : "gravel_dark"));
        t.set(x + 1, y, palette.colour("gravel_light"));
        t.set(x, y + 1, palette.colour("cobble_dark"));
    }
}

void GroundPainter::mud(Canvas& t) const {
    const std::uint32_t seed = 1414;
    t.mottle(palette.colour("mud"), palette.colour("mud_light"), palette.colour("mud_dark"), seed);
    // Each entry is centre x, centre y, radius across and radius down. Painting the water one
    // pixel smaller than the dark ellipse leaves a wet rim, and the glint lies one row above the
    // centre, from x 8 to 13 in the first puddle.
    const int puddles[3][4] = {{13, 14, 8, 4}, {34, 30, 9, 5}, {15, 40, 6, 3}};
    for (const auto& p : puddles) {
        t.fillEllipse(p[0], p[1], p[2], p[3], palette.colour("mud_dark"));
        t.fillEllipse(p[0], p[1], p[2] - 1, p[3] - 1, palette.colour("mud_water"));
        t.line(p[0] - p[2] + 3, p[1] - 1, p[0], p[1] - 1, palette.colour("mud_glint"));
    }
}

void GroundPainter::wheat(Canvas& t) const {
    const std::uint32_t seed = 1515;
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            const int inRow = y % 10;
            Rgb colour;
            // Of every ten rows, eight are crop and the last two are bare earth.
            if (inRow >= 8) {
                colour = palette.colour(noise(x, y, seed) % 3 == 0 ? "dirt" : "dirt_dark");
            } else {
                // y / 10 is taken first, so the stalks move over by two for each crop row: x 0, 3,
                // 6 in row 0 and x 1, 4, 7 in row 1.
                const bool stalk = (x + y / 10 * 2) % 3 == 0;
                colour = palette.colour(stalk ? "wheat_dark" : "wheat");
                // Ears: about a third of the pixels in the top three rows turn light, over stalks
                // and gaps alike.
                if (inRow <= 2 && noise(x, y, seed + 1) % 3 == 0) {
                    colour = palette.colour("wheat_light");
                }
            }
            t.set(x, y, colour);
        }
    }
}

void GroundPainter::marshGrass(Canvas& t) const {
    const std::uint32_t seed = 1717;
    t.mottle(palette.colour("marsh"), palette.colour("marsh_light"), palette.colour("marsh_dark"),
             seed);
    for (int i = 0; i < 4; ++i) {
        const int x = pick(i, 1, seed, S - 10) + 5;
        const int y = pick(i, 2, seed, S - 8) + 4;
        t.fillEllipse(x, y, 3, 1, palette.colour("marsh_water"));
    }
    // The reeds come after the pools so that they stand in front of them. Each tuft is three stems
    // from one foot, the middle one a pixel taller, and x stays within 2..47 to leave room for the
    // spread.
    for (int i = 0; i < 14; ++i) {
        const int x = pick(i, 3, seed, S - 4) + 2;
        const int y = pick(i, 4, seed, S - 6) + 4;
        const Rgb reed = palette.colour(i % 2 == 0 ? "reed" : "reed_light");
        t.line(x, y, x - 2, y - 4, reed);
        t.line(x, y, x, y - 5, reed);
        t.line(x, y, x + 2, y - 4, reed);
    }
}

void GroundPainter::fallenLeaves(Canvas& t) const {
    const std::uint32_t seed = 1919;
    // The needles take salts 5 and 6 and the leaves 1 to 3, so sharing one seed does not tie the
    // leaves to the needles.
    forestFloor(t, seed);
    static const char* const leaves[] = {"leaf_orange", "leaf_red", "leaf_yellow"};
    for (int i = 0; i < 46; ++i) {
        const int x = pick(i, 1, seed, S - 2);
        const int y = pick(i, 2, seed, S - 2);
        const Rgb leaf = palette.colour(leaves[pick(i, 3, seed, 3)]);
        t.set(x, y, leaf);
        t.set(x + 1, y, leaf);
        t.set(x, y + 1, leaf);
        // The darker lower right pixel gives the flat leaf some thickness.
        t.set(x + 1, y + 1, scaled(leaf, 75));
    }
}

}  // namespace artgen
