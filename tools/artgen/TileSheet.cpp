#include "TileSheet.h"

#include "TileTypes.h"

namespace artgen {

TileSheet::TileSheet(const Palette& palette)
    : palette(palette), ground(palette), nature(palette, ground), buildings(palette, ground) {}

bool TileSheet::paintTile(int type, Canvas& tile) const {
    tile = Canvas(tile::size, tile::size, palette.colour("outline"));
    return ground.paint(type, tile) || nature.paint(type, tile) || buildings.paint(type, tile);
}

bool TileSheet::paint(Canvas& sheet, std::vector<std::string>& problems) const {
    constexpr int perRow = 20;
    // The three unused clip places stay a plain dark colour.
    sheet = Canvas(perRow * tile::size, 2 * tile::size, palette.colour("outline"));
    const std::size_t before = problems.size();
    for (int type = 0; type < tile::count; ++type) {
        Canvas tile(tile::size, tile::size, {});
        if (!paintTile(type, tile)) {
            problems.push_back("no painter draws tile type " + std::to_string(type));
            continue;
        }
        sheet.copyFrom(tile, tile::size * (type % perRow), tile::size * (type / perRow));
    }
    return problems.size() == before;
}

}  // namespace artgen
