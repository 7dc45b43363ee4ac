// The Engine's world-loading operations: areas from their data and NPC
// files, the tile clips, the current area's tiles and their drawing.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/Constants.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "world/LevelReader.h"

namespace {

struct StartingItem {
    const char* name;
    int type;
    int x;
    int y;
};

// What lies in area (0, 0) when the game starts, in the order it is added.
constexpr StartingItem startingItems[] = {
    {"PISTOL", WEAPON, 275, 75},  {"GRAVEYARD KEY", KEY, 275, 180}, {"MEDKIT", HEALTH, 475, 280},
    {"MEDKIT", HEALTH, 475, 180}, {"MEDKIT", HEALTH, 475, 230},     {"MEDKIT", HEALTH, 425, 380},
    {"MEDKIT", HEALTH, 625, 280}, {"MEDKIT", HEALTH, 625, 180},
};

std::string levelFilename(int column, int row, const char* extension) {
    return "level" + std::to_string(column) + std::to_string(row) + extension;
}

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

}  // namespace

void Engine::setAreaData() {
    reloadMap = false;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            printf("setting up areadata %d,%d\n", column, row);
            const std::string mapFilename = levelFilename(column, row, ".map");
            const std::string dataFilename = levelFilename(column, row, ".dat");

            DataCounts counts;
            if (FILE* dataFile = fopen(dataFilename.c_str(), "r")) {
                LevelReader reader(dataFile);
                counts = readDataCounts(reader);
                if (counts.failed) {
                    printf("setAreaData: Failed to read data file.\n");
                }
                fclose(dataFile);
            }
            const int tempBadGuyNum = limitCount(counts.badGuys, "bad guy");
            const int tempNpcNum = limitCount(counts.npcs, "NPC");
            const int tempItemNum = limitCount(counts.itemSlots, "item slot");

            auto& area = areas[column * game::worldRows + row];
            area = std::make_unique<AreaData>(tempBadGuyNum, tempNpcNum, tempItemNum, mapFilename);

            if (column == 0 && row == 0) {
                for (const StartingItem& start : startingItems) {
                    InventoryItem item(start.name, start.type, start.x, start.y, true);
                    area->items->add(item);
                }
            }

            for (int k = 0; k < area->getNumBadGuys(); ++k) {
                const int r1 = rand();
                const int r2 = rand();
                const int y = r1 % game::playFieldHeight;
                const int x = r2 % game::playFieldWidth;
                area->badGuys[k] = std::make_unique<BadGuy>(game::badGuyBitmap, x, y, true);
            }

            const std::string npcFilename = levelFilename(column, row, ".npc");
            for (int m = 0; m < area->getNumNpcs(); ++m) {
                NpcRecord record;
                if (FILE* npcFile = fopen(npcFilename.c_str(), "r")) {
                    LevelReader reader(npcFile);
                    record = readNpcRecord(reader);
                    if (record.failed) {
                        printf("setAreaData: Failed to read npc data file.\n");
                    }
                    fclose(npcFile);
                }
                area->npcs[m] =
                    std::make_unique<NPC>(game::npcBitmap, record.x, record.y, true, record.text);
            }
        }
    }
}

void Engine::clipTiles() {
    printf("clipping tiles...");
    int x = 0;
    int y = 0;
    for (auto& clip : clips) {
        clip = std::make_unique<SDL_Rect>();
        clip->x = static_cast<Sint16>(x);
        clip->y = static_cast<Sint16>(y);
        clip->h = game::tileSize;
        clip->w = game::tileSize;
        x += game::tileSize;
        if (x >= game::tileColumns * game::tileSize) {
            x = 0;
            y += game::tileSize;
        }
    }
    printf("done!\n");
}

bool Engine::setUpTiles() {
    printf("Setting up tiles...\n");
    const AreaData& area = currentArea();
    printf("Setting tiles from file: %s\n", area.getMapFilename().c_str());

    FILE* mapFile = fopen(area.getMapFilename().c_str(), "r");
    if (mapFile == nullptr) {
        return false;
    }
    LevelReader reader(mapFile);
    const MapNumbers map = readMapNumbers(reader, game::tileCount);
    fclose(mapFile);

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
            SDL_UpperBlit(tileSheet->getImage(), clips[tile->type].get(), screen, &tile->box);
        }
    }
}
