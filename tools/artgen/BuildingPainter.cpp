/*
 * Paints one building tile per call: paint picks a method by tile type, and that method lays down
 * a ground or wall and draws details over it, so later calls cover earlier ones. Fences, graves
 * and crates are drawn on a separate layer filled with the transparent colour, ringed there by
 * outline and then laid on the ground by overlay, which keeps the ring to the object's own shape.
 * Doorway and windowWall start from timberWall, and one bridge is the other transposed. The seeds
 * are constants and the painter keeps no state between calls.
 */
#include "BuildingPainter.h"

#include "TileTypes.h"

namespace artgen {

namespace {

// Many coordinates below are plain numbers that fit a side of 50, such as the last row 49, so they
// do not follow a change of tile::size.
constexpr int S = tile::size;
// The key colour of the layers: outline treats it as empty and overlay skips it, so anything drawn
// on a layer in exactly this colour would vanish.
constexpr Rgb clear = Palette::transparent;

// The picture turned a quarter: what runs west-east runs north-south.
Canvas transposed(const Canvas& source) {
    // Width and height change places, and x and y are swapped for each pixel: a bridge nail at (2,
    // 9) lands at (9, 2), and the top rail becomes the left one.
    Canvas result(source.height(), source.width(), {});
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            result.set(y, x, source.get(x, y));
        }
    }
    return result;
}

}  // namespace

// Both are kept as references, so the palette and the ground painter must outlive this object.
BuildingPainter::BuildingPainter(const Palette& palette, const GroundPainter& ground)
    : palette(palette), ground(ground) {}

bool BuildingPainter::paint(int type, Canvas& t) const {
    switch (type) {
        case tile::StoneWall:
            stoneWall(t);
            return true;
        case tile::BridgeAcross:
            bridgeAcross(t);
            return true;
        case tile::BridgeAlong: {
            // Drawn on a canvas of its own because transposing in place would overwrite pixels
            // still to be read; the result then replaces the whole of t.
            Canvas across(S, S, {});
            bridgeAcross(across);
            t = transposed(across);
            return true;
        }
        case tile::Doorway:
            doorway(t);
            return true;
        case tile::WoodFence:
            woodFence(t);
            return true;
        case tile::StoneCross:
            stoneCross(t);
            return true;
        case tile::Headstone:
            headstone(t);
            return true;
        case tile::TimberWall:
            timberWall(t);
            return true;
        case tile::WindowWall:
            windowWall(t);
            return true;
        case tile::RedRoof:
            roof(t, "roof_red", "roof_red_light", "roof_red_dark", 10);
            return true;
        case tile::SlateRoof:
            roof(t, "slate", "slate_light", "slate_dark", 16);
            return true;
        case tile::IronFence:
            ironFence(t);
            return true;
        case tile::Crates:
            crates(t);
            return true;
        default:
            // The canvas has not been touched at this point, so the caller can try another painter
            // on it.
            return false;
    }
}

void BuildingPainter::stoneWall(Canvas& t) const {
    // Big blocks, deep joints and a strong bevel: it reads as standing up,
    // unlike the flat paving.
    const GroundPainter::Bond blocks{
        17, {0, 17, 34}, 3, 9, "wall_stone", "wall_stone_light", "wall_stone_dark", "outline"};
    ground.bond(t, blocks, 101);
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Counts rows within a course starting at 0, 17 or 34, the numbers also given to the
            // bond. Row 1 is lit and rows 13 to 15 are darkened to 78 percent; in the last course
            // those are rows 47 to 49, the foot of the tile. Pixels in the outline colour are left
            // alone, so the joints stay dark.
            const int inRow = y % 17;
            if (inRow == 1 && t.get(x, y) != palette.colour("outline")) {
                t.set(x, y, palette.colour("wall_stone_light"));
            }
            if (inRow >= 13 && inRow <= 15 && t.get(x, y) != palette.colour("outline")) {
                t.set(x, y, scaled(t.get(x, y), 78));
            }
        }
    }
}

void BuildingPainter::bridgeAcross(Canvas& t) const {
    const std::uint32_t seed = 808;
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Boards are 6 pixels wide. The first noise depends on the board alone, so a board has
            // one base tone, up to 139/256 of the way to the light wood.
            const int board = x / 6;
            Rgb colour = mix(palette.colour("wood"), palette.colour("wood_light"),
                             static_cast<int>(noise(board, 0, seed) % 140));
            // Multiplying x by 8 makes the noise change eight times faster across a board than
            // along it, which stretches the dark patches into a grain running down the board.
            // Adding the board number to the seed gives neighbouring boards different grain.
            if (smoothNoise(x * 8, y, 10, S * 8, seed + board) < 70) {
                colour = mix(colour, palette.colour("wood_dark"), 110);
            }
            if (x % 6 == 5) {
                colour = palette.colour("wood_deep");
            } else if (x % 6 == 0) {
                colour = mix(colour, palette.colour("wood_light"), 120);
            }
            t.set(x, y, colour);
        }
    }
    // Nails, and a rail along each side.
    for (int x = 2; x < S; x += 6) {
        t.set(x, 9, palette.colour("iron"));
        t.set(x, 40, palette.colour("iron"));
    }
    for (int side = 0; side < 2; ++side) {
        const int top = side == 0 ? 0 : S - 5;
        t.fillRect(0, top, S, 5, palette.colour("wood_dark"));
        t.fillRect(0, top + 1, S, 1, palette.colour("wood_light"));
        t.fillRect(0, top + 4, S, 1, palette.colour("wood_deep"));
        // Posts start at 0 and 25, half a tile apart, so the spacing carries on into the next
        // tile.
        for (int post = 0; post < S; post += 25) {
            t.fillRect(post + 1, top, 4, 5, palette.colour("wood_deep"));
            t.fillRect(post + 2, top + 1, 1, 3, palette.colour("wood"));
        }
    }
}

void BuildingPainter::doorway(Canvas& t) const {
    timberWall(t);
    // An open door: the floor inside, lit by the daylight falling in.
    for (int y = 6; y < S; ++y) {
        for (int x = 13; x < 37; ++x) {
            // Grows from 0 at the lintel to 43 * 170 / 44 = 166 in the last row, so the floor goes
            // from the dark interior colour to about two thirds wood. Every eighth row is darkened
            // as a seam between boards.
            const int light = (y - 6) * 170 / (S - 6);
            Rgb colour = mix(palette.colour("interior"), palette.colour("wood"), light);
            if ((y - 6) % 8 == 7) {
                colour = scaled(colour, 75);
            }
            t.set(x, y, colour);
        }
    }
    // The frame goes on after the floor and covers its edges: lintel in rows 4 to 6, jambs in
    // columns 11 to 13 and 36 to 38.
    t.fillRect(11, 4, 28, 3, palette.colour("timber"));
    t.fillRect(11, 4, 3, S - 4, palette.colour("timber"));
    t.fillRect(36, 4, 3, S - 4, palette.colour("timber"));
    // The door leaf, swung inside against the left jamb.
    t.fillRect(14, 7, 5, 38, palette.colour("wood_dark"));
    t.fillRect(15, 8, 3, 36, palette.colour("wood"));
    t.set(17, 26, palette.colour("iron"));
    // The doorstep.
    t.fillRect(11, 45, 28, 5, palette.colour("cobble_light"));
    t.fillRect(11, 49, 28, 1, palette.colour("cobble_dark"));
}

void BuildingPainter::woodFence(Canvas& t) const {
    ground.grass(t, 2626);
    // The fence's shadow is a darkened strip of grass, so it has to be made before the fence is
    // laid over it.
    for (int x = 0; x < S; ++x) {
        for (int y = 33; y < 37; ++y) {
            t.set(x, y, scaled(t.get(x, y), 68));
        }
    }
    Canvas layer(S, S, clear);
    // Rails at rows 15 and 26 run the full width. Outline adds nothing beyond the canvas, so their
    // ends stay open and join the fence in the next tile.
    for (int rail = 0; rail < 2; ++rail) {
        const int y = 15 + rail * 11;
        layer.fillRect(0, y, S, 5, palette.colour("wood"));
        layer.fillRect(0, y, S, 1, palette.colour("wood_light"));
        layer.fillRect(0, y + 4, S, 1, palette.colour("wood_dark"));
    }
    // Two posts 25 columns apart, drawn after the rails so that they stand in front.
    for (int post : {9, 34}) {
        layer.fillRect(post, 9, 6, 28, palette.colour("wood"));
        layer.fillRect(post + 4, 9, 2, 28, palette.colour("wood_dark"));
        layer.fillRect(post + 1, 8, 4, 1, palette.colour("wood_light"));
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

// The lighter ellipse is one pixel smaller and one row higher than the dark one, which leaves a
// dark rim at the front. Callers draw this before the stone, so the stone's foot covers the back
// of the mound.
void BuildingPainter::graveMound(Canvas& t) const {
    t.fillEllipse(25, 42, 14, 5, palette.colour("soil_dark"));
    t.fillEllipse(25, 41, 13, 4, palette.colour("soil"));
    t.line(15, 40, 30, 39, palette.colour("soil_light"));
}

void BuildingPainter::stoneCross(Canvas& t) const {
    ground.deadGrass(t, 2727);
    graveMound(t);
    // Centred at 30 while the cross is centred near 25, so the shadow falls to the right, on the
    // same side as the dark edges of the stone.
    t.shadeEllipse(30, 38, 12, 4, 60);
    Canvas layer(S, S, clear);
    layer.fillRect(21, 5, 8, 35, palette.colour("grave_stone"));
    layer.fillRect(12, 13, 26, 7, palette.colour("grave_stone"));
    layer.fillRect(21, 5, 2, 35, palette.colour("grave_stone_light"));
    layer.fillRect(12, 13, 26, 2, palette.colour("grave_stone_light"));
    layer.fillRect(27, 5, 2, 35, palette.colour("grave_stone_dark"));
    layer.fillRect(12, 19, 26, 1, palette.colour("grave_stone_dark"));
    for (int y = 0; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            // Only pixels still in the plain stone colour can turn to moss, about one in 30, so
            // the lit and shaded edges drawn before stay unbroken.
            if (layer.get(x, y) == palette.colour("grave_stone") && noise(x, y, 2728) % 30 == 0) {
                layer.set(x, y, palette.colour("moss"));
            }
        }
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void BuildingPainter::headstone(Canvas& t) const {
    ground.deadGrass(t, 2828);
    graveMound(t);
    t.shadeEllipse(31, 38, 14, 4, 60);
    Canvas layer(S, S, clear);
    layer.fillRect(13, 17, 24, 23, palette.colour("grave_stone"));
    // Centred on the top edge of the block, so its upper half rounds the stone off: row 17 less a
    // radius of 10 puts the top at row 7.
    layer.fillEllipse(25, 17, 12, 10, palette.colour("grave_stone"));
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < S; ++x) {
            if (layer.get(x, y) != clear && y < 7) {
                layer.set(x, y, clear);
            }
        }
    }
    layer.fillRect(13, 12, 3, 28, palette.colour("grave_stone_light"));
    layer.fillRect(34, 12, 3, 28, palette.colour("grave_stone_dark"));
    // An engraving: a short line above the name, as "R I P".
    layer.fillRect(19, 17, 12, 1, palette.colour("grave_stone_dark"));
    for (int letter = 0; letter < 3; ++letter) {
        layer.fillRect(19 + letter * 5, 21, 2, 6, palette.colour("grave_stone_dark"));
    }
    layer.fillRect(18, 31, 14, 1, palette.colour("grave_stone_dark"));
    layer.fillRect(18, 34, 10, 1, palette.colour("grave_stone_dark"));
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

// Also the base of doorway and windowWall, whose openings are placed to fit between these beams:
// rows 0 to 3 and 38 to 41, columns 0 to 3 and 46 to 49. Moving a beam means checking both.
void BuildingPainter::timberWall(Canvas& t) const {
    const std::uint32_t seed = 2929;
    t.mottle(palette.colour("plaster"), palette.colour("plaster_light"),
             palette.colour("plaster_dark"), seed);
    const Rgb timber = palette.colour("timber");
    t.fillRect(0, 0, S, 4, timber);
    t.fillRect(0, 38, S, 4, timber);
    t.fillRect(0, 0, 4, 42, timber);
    t.fillRect(46, 0, 4, 42, timber);
    t.fillRect(0, 4, S, 2, palette.colour("plaster_dark"));
    // A stone footing, and the line where it meets the ground.
    const GroundPainter::Bond footing{
        4, {0, 12, 25, 37}, 4, 6, "wall_stone", "wall_stone_light", "wall_stone_dark", "mortar"};
    // The bond is painted on a canvas of its own and only rows 42 to 49 are taken over, so the
    // plaster and beams above keep their pixels.
    Canvas stones(S, S, {});
    ground.bond(stones, footing, seed + 1);
    for (int y = 42; y < S; ++y) {
        for (int x = 0; x < S; ++x) {
            t.set(x, y, stones.get(x, y));
        }
    }
    t.fillRect(0, 49, S, 1, palette.colour("outline"));
}

void BuildingPainter::windowWall(Canvas& t) const {
    timberWall(t);
    const Rgb timber = palette.colour("timber");
    t.fillRect(13, 9, 24, 24, timber);
    t.fillRect(16, 12, 18, 18, palette.colour("glass"));
    // Seven parallel lines side by side make one slanting reflection. The last runs from (24, 27)
    // to (33, 14), just inside the glass, which ends at column 33; the bars drawn later cross over
    // it.
    for (int i = 0; i < 7; ++i) {
        t.line(18 + i, 27, 27 + i, 14, palette.colour("glass_light"));
    }
    t.fillRect(16, 12, 18, 2, palette.colour("glass_dark"));
    t.fillRect(24, 12, 2, 18, timber);
    t.fillRect(16, 20, 18, 2, timber);
    // A window box with flowers.
    t.fillRect(12, 32, 26, 4, palette.colour("wood_dark"));
    for (int x = 14; x < 36; x += 4) {
        // Flowers stand at 14, 18, 22 and so on to 34, and x % 8 is 6 and 2 in turn, so yellow and
        // red alternate.
        t.set(x, 31, palette.colour(x % 8 == 2 ? "flower_red" : "flower_yellow"));
        t.set(x + 1, 31, palette.colour("leaf"));
    }
}

void BuildingPainter::roof(Canvas& t, const char* face, const char* light, const char* dark,
                           int scallop) const {
    // Rows of tiles, each row laid over the lower half of the row above
    // and shifted by half a tile. Rows are drawn from the ridge down so
    // that each one covers the one above.
    const std::uint32_t seed = 3131;
    t.fillRect(0, 0, S, S, palette.colour(dark));
    const int half = scallop / 2;
    for (int row = -1; row <= 5; ++row) {
        const int shift = (row % 2 == 0) ? 0 : half;
        // Starts left of the tile and runs past its right edge so that cut tiles fill both sides;
        // the canvas drops what falls outside. With a scallop of 10, even rows start at -10 and
        // odd rows at -5.
        for (int left = -scallop + shift; left < S + scallop; left += scallop) {
            const Rgb tone = mix(palette.colour(face), palette.colour(light),
                                 static_cast<int>(noise(left + 64, row + 8, seed) % 70));
            const int cx = left + half;
            // The last row has its centre at 53, below the picture, but its top reaches up to row
            // 46 and fills the bottom edge.
            const int cy = row * 10 + 3;
            // Each ellipse sits one row higher than the one before, and what sticks out below
            // forms the rim. For cy = 13 the outline reaches row 19, the dark one row 17 and the
            // face row 16.
            t.fillEllipse(cx, cy, half, 6, palette.colour("outline"));
            t.fillEllipse(cx, cy - 1, half - 1, 5, palette.colour(dark));
            t.fillEllipse(cx, cy - 2, half - 1, 5, tone);
            t.fillEllipse(cx - 1, cy - 3, half / 2, 2, palette.colour(light));
        }
    }
}

void BuildingPainter::ironFence(Canvas& t) const {
    ground.deadGrass(t, 3333);
    for (int x = 0; x < S; ++x) {
        for (int y = 39; y < 43; ++y) {
            t.set(x, y, scaled(t.get(x, y), 65));
        }
    }
    Canvas layer(S, S, clear);
    const Rgb iron = palette.colour("iron");
    const Rgb shine = palette.colour("iron_light");
    layer.fillRect(0, 15, S, 3, iron);
    layer.fillRect(0, 33, S, 3, iron);
    layer.fillRect(0, 15, S, 1, shine);
    // Seven bars from x = 2 to 44. The next tile's first bar is at 52, so the step across the
    // border is 8 instead of 7.
    for (int x = 2; x < S; x += 7) {
        layer.fillRect(x, 9, 2, 31, iron);
        layer.set(x, 10, shine);
        // A spear tip on top of each bar.
        layer.fillRect(x - 1, 8, 4, 1, iron);
        layer.fillRect(x, 5, 2, 3, iron);
    }
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

void BuildingPainter::crates(Canvas& t) const {
    ground.dirt(t, 3535);
    t.shadeEllipse(27, 42, 22, 6, 60);
    Canvas layer(S, S, clear);
    // A crate on the left.
    layer.fillRect(4, 14, 24, 26, palette.colour("wood"));
    layer.fillRect(4, 14, 24, 3, palette.colour("wood_light"));
    layer.fillRect(4, 37, 24, 3, palette.colour("wood_dark"));
    layer.fillRect(4, 14, 3, 26, palette.colour("wood_dark"));
    layer.fillRect(25, 14, 3, 26, palette.colour("wood_dark"));
    // The diagonals run corner to corner of the panel left inside the 3 pixel frame, columns 7 to
    // 24 and rows 17 to 36.
    layer.line(7, 17, 24, 36, palette.colour("wood_dark"));
    layer.line(7, 36, 24, 17, palette.colour("wood_dark"));
    // A barrel on the right, seen from above and in front.
    layer.fillRect(30, 16, 16, 26, palette.colour("wood"));
    layer.fillRect(42, 16, 4, 26, palette.colour("wood_dark"));
    // Centred on the top edge of the barrel's body, so it rounds the top as a lid; the smaller
    // dark ellipse inside leaves a light rim.
    layer.fillEllipse(38, 16, 8, 4, palette.colour("wood_light"));
    layer.fillEllipse(38, 16, 6, 2, palette.colour("wood_dark"));
    layer.fillRect(30, 22, 16, 2, palette.colour("iron"));
    layer.fillRect(30, 35, 16, 2, palette.colour("iron"));
    // One call rings both objects: the crate ends at column 27 and the barrel's body starts at 30,
    // so the two empty columns between them become outline and keep them apart.
    layer.outline(clear, palette.colour("outline"));
    t.overlay(layer, clear);
}

}  // namespace artgen
