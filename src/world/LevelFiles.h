#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/Constants.h"
#include "world/LevelReader.h"

// The one place that knows the level files: their names, where each area
// sits among the six, how the game reads them and how they are written.
// The game, its tools and the tests all go through here.

enum class LevelFile { Map, Data, Npc };

namespace levelfiles {

// Areas are kept at index column * 2 + row.
constexpr int areaIndex(int column, int row) {
    return column * game::worldRows + row;
}

// "levelIJ.map", "levelIJ.dat" or "levelIJ.npc" for column I and row J.
std::string fileName(int column, int row, LevelFile kind);
// The file's name inside a directory.
std::string path(const std::string& directory, int column, int row, LevelFile kind);

// What reading a file gave, and whether a readable field follows the last
// one the game takes (the game never looks; the validator does).
struct MapRead {
    MapNumbers map;
    bool moreFollows = false;
};
struct DataRead {
    DataCounts counts;
    bool moreFollows = false;
};
struct NpcRead {
    NpcRecord record;
    // The next word after the record, if any (at most npcTextLength characters).
    std::string following;
};

// Each reads the file from its beginning as the game does; nothing when the
// file cannot be opened. lookBeyond also reads the field after the last one
// the game takes.
std::optional<MapRead> readMap(const std::string& path, bool lookBeyond = false);
std::optional<DataRead> readData(const std::string& path, bool lookBeyond = false);
std::optional<NpcRead> readNpc(const std::string& path, bool lookBeyond = false);

// The files' text in the layout the shipped world uses: a map is 13 lines
// of 20 numbers, each at least two wide, one blank apart; a data file and
// an NPC file are one line.
std::string mapText(const std::vector<int>& tiles);
std::string dataText(const DataCounts& counts);
std::string npcText(const NpcRecord& record);

// Writes the content under a temporary name in the directory and renames
// it over the file, so the file is either the old one or the new one,
// never a part. False with the reason in error when it could not.
bool replaceFile(const std::string& directory, const std::string& name, const std::string& content,
                 std::string& error);

}  // namespace levelfiles

// One area's three level files as the game would read them.
struct AreaLevel {
    // Always one number per cell; cells a short map did not give hold 0.
    std::vector<int> tiles = std::vector<int>(game::tileCount, 0);
    DataCounts counts;
    NpcRecord npc;
    bool mapFound = false;
    bool dataFound = false;
    bool npcFound = false;
    // Whether the file was read to the last field the game takes.
    bool mapComplete = false;
    bool npcComplete = false;
    bool dataComplete() const { return dataFound && !counts.failed; }
    // The NPCs the game builds for this area (a negative count builds none).
    bool hasNpc() const { return counts.npcs > 0; }
};

// The eighteen level files of a world.
struct LevelWorld {
    std::array<AreaLevel, game::areaCount> areas;

    AreaLevel& area(int column, int row) { return areas[levelfiles::areaIndex(column, row)]; }
    const AreaLevel& area(int column, int row) const {
        return areas[levelfiles::areaIndex(column, row)];
    }
};

namespace levelfiles {

// Reads every level file of a directory. The NPC file is read even when the
// area has no NPCs, so that saving keeps it.
LevelWorld readWorld(const std::string& directory);
// Whether the directory holds any level file at all.
bool anyLevelFile(const std::string& directory);
// A new world: grass everywhere, the world's outer edge in stone wall, no
// one in it, and room in area (0,0) for the starting items.
LevelWorld emptyWorld();
// Writes all eighteen files; stops at the first that cannot be written.
bool writeWorld(const std::string& directory, const LevelWorld& world, std::string& error);

}  // namespace levelfiles
