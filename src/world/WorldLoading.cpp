// The Engine's world-loading operations: areas from their data and NPC
// files, the tile clips, the current area's tiles and their drawing.

#include <cstdio>
#include <string>

#include "common/Constants.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "world/BadGuyStarts.h"
#include "world/LevelFiles.h"
#include "world/StartingItems.h"

namespace {

// Counts beyond the limit would build areas too large to play (or to
// build at all); they are lowered to it.
int limitCount(int count, const char* what) {
    if (count > game::maxAreaCount) {
        printf("setAreaData: %s count %d is over the limit of %d; using %d.\n", what, count,
               game::maxAreaCount, game::maxAreaCount);
        return game::maxAreaCount;
    }
    return count;
}

// A file there that cannot be opened is passed over as a missing one is,
// and a named pipe or a device is read as an empty file; the console of the
// game stays as it always was, and why goes to the error stream.
void reportUnreadable(const char* operation, const std::string& name,
                      const levelfiles::FileOutcome& file) {
    if (file.state == ReadableFile::State::NotRegular ||
        file.state == ReadableFile::State::Unreadable) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: %s: %s\n", operation, name.c_str(), file.problem().c_str());
    }
}

}  // namespace

void Engine::setAreaData() {
    reloadMap = false;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            printf("setting up areadata %d,%d\n", column, row);
            const std::string mapFilename = levelfiles::fileName(column, row, LevelFile::Map);
            // Each file is read once: every person of the area is built from
            // the one read of the NPC file.
            const levelfiles::AreaRead read = levelfiles::readArea("", column, row);
            reportUnreadable("setAreaData", levelfiles::fileName(column, row, LevelFile::Data),
                             read.data.file);

            DataCounts counts;
            if (read.data.file.opened()) {
                counts = read.data.counts;
                if (counts.failed) {
                    printf("setAreaData: Failed to read data file.\n");
                }
            }
            const int tempBadGuyNum = limitCount(counts.badGuys, "bad guy");
            const int tempNpcNum = limitCount(counts.npcs, "NPC");
            const int tempItemNum = limitCount(counts.itemSlots, "item slot");

            auto& area = areas[levelfiles::areaIndex(column, row)];
            area = std::make_unique<AreaData>(tempBadGuyNum, tempNpcNum, tempItemNum, mapFilename);

            if (column == 0 && row == 0) {
                for (const StartingItem& start : startingItems) {
                    InventoryItem item(start.name, start.type, start.x, start.y, true);
                    area->items->add(item);
                }
            }

            for (int k = 0; k < area->getNumBadGuys(); ++k) {
                const BadGuyStarts::Place start = BadGuyStarts::next(draws);
                area->badGuys[k] =
                    std::make_unique<BadGuy>(game::badGuyBitmap, start.x, start.y, true);
            }

            // Each person gets what the one read gave, and reports its
            // faults for himself, as if he had read the file.
            NpcRecord record;
            if (read.npcRead) {
                reportUnreadable("setAreaData", levelfiles::fileName(column, row, LevelFile::Npc),
                                 read.npc.file);
                if (read.npc.file.opened()) {
                    record = read.npc.record;
                }
            }
            for (int m = 0; m < area->getNumNpcs(); ++m) {
                if (record.failed) {
                    printf("setAreaData: Failed to read npc data file.\n");
                }
                area->npcs[m] =
                    std::make_unique<NPC>(game::npcBitmap, record.x, record.y, true, record.text);
            }
        }
    }
}

void Engine::clipTiles() {
    printf("clipping tiles...");
    for (int i = 0; i < game::tileTypeCount; ++i) {
        clips[i] = std::make_unique<SDL_Rect>(tileClip(i));
    }
    printf("done!\n");
}

bool Engine::setUpTiles() {
    printf("Setting up tiles...\n");
    const AreaData& area = currentArea();
    printf("Setting tiles from file: %s\n", area.getMapFilename().c_str());

    const std::string mapFilename = area.getMapFilename();
    const levelfiles::MapRead read = levelfiles::readMap(mapFilename);
    if (!read.file.opened()) {
        std::fflush(stdout);
        std::fprintf(stderr, "setUpTiles: %s: %s\n", mapFilename.c_str(),
                     read.file.problem().c_str());
        return false;
    }
    reportUnreadable("setUpTiles", mapFilename, read.file);
    const MapNumbers& map = read.map;

    // Cells read before a failure take their new tiles; numbers outside the
    // tile types leave the cell as it was.
    for (std::size_t k = 0; k < map.numbers.size(); ++k) {
        const int tileType = map.numbers[k];
        if (tileType >= 0 && tileType < game::tileTypeCount) {
            const int column = static_cast<int>(k) % game::tileColumns;
            const int row = static_cast<int>(k) / game::tileColumns;
            tiles[k] =
                std::make_unique<Tile>(column * game::tileSize, row * game::tileSize, tileType);
        }
    }
    if (!map.complete) {
        printf("setUpTiles: Failed to read map file.\n");
        return false;
    }
    printf("Done!\n");
    return true;
}

void Engine::drawTiles() {
    for (auto& tile : tiles) {
        if (tile) {
            drawTile(tileSheet->getImage(), *clips[tile->type], screen, *tile);
        }
    }
}
