/*
 * Builds the sheet by offering each tile type to the ground, nature and building painters in turn
 * and copying the result to the place the game's clip gives.
 */
#include "TileSheet.h"

#include "TileTypes.h"
#include "world/Tile.h"

namespace artgen {

// Members are initialised in declaration order, so ground must stay declared before the two
// painters that receive it.
TileSheet::TileSheet(const Palette& palette)
    : palette(palette), ground(palette), nature(palette, ground), buildings(palette, ground) {}

bool TileSheet::paintTile(int type, Canvas& tile) const {
    tile = Canvas(tile::size, tile::size, palette.colour("outline"));
    return ground.paint(type, tile) || nature.paint(type, tile) || buildings.paint(type, tile);
}

bool TileSheet::paint(Canvas& sheet, std::vector<std::string>& problems) const {
    // The game's clips; the unused places stay a plain dark colour.
    const SDL_Rect size = tileSheetSize();
    sheet = Canvas(size.w, size.h, palette.colour("outline"));
    // The caller's list may already hold lines; only new ones count as failure.
    const std::size_t before = problems.size();
    for (int type = 0; type < tile::count; ++type) {
        Canvas tile(tile::size, tile::size, {});
        if (!paintTile(type, tile)) {
            problems.push_back("no painter draws tile type " + std::to_string(type));
            continue;
        }
        const SDL_Rect clip = tileClip(type);
        sheet.copyFrom(tile, clip.x, clip.y);
    }
    return problems.size() == before;
}

}  // namespace artgen
