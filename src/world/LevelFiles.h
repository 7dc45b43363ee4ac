#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/Constants.h"
#include "common/ReadableFile.h"
#include "world/LevelReader.h"

// The one place that knows the level files: their names, where each area
// sits among the six, how the game reads them and how they are written.
// The game, its tools and the tests all go through here.

enum class LevelFile { Map, Data, Npc };

// What a file on disk was when it was read: the same file, unchanged, has
// the same stamp.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

namespace levelfiles {

// Areas are kept at index column * 2 + row.
constexpr int areaIndex(int column, int row) {
    return column * game::worldRows + row;
}

// "levelIJ.map", "levelIJ.dat" or "levelIJ.npc" for column I and row J.
std::string fileName(int column, int row, LevelFile kind);
// The file's name inside a directory (just the name for "").
std::string path(const std::string& directory, int column, int row, LevelFile kind);

// How opening a level file went. A directory counts as found, as the game
// has always opened one (reading it then fails); the tools look at
// `directory` and treat it as a file that cannot be read.
struct FileOutcome {
    ReadableFile::State state = ReadableFile::State::Missing;
    // Why it cannot be read ("" when it was read).
    std::string reason;
    bool directory = false;
    // Whether a write permission bit is set on the file.
    bool writable = true;
    // What the file was when read, to tell later whether it changed.
    FileStamp stamp;

    // A named pipe or a device: opened as the game has always opened one,
    // and read as a file that holds nothing (never waited on or read).
    bool readsNothing = false;

    bool found() const { return state == ReadableFile::State::Open; }
    // Whether the game opens it: found, or a file that reads as empty.
    bool opened() const { return found() || readsNothing; }
    // Read as a regular file, so what was read is all there is to it.
    bool readable() const { return found() && !directory; }
    // "missing" or "cannot be read: <reason>" ("" for a regular file).
    std::string problem() const;
};

// What reading a file gave, and whether a readable field follows the last
// one the game takes (the game never looks; the tools do). restBlank tells
// whether nothing but white space follows it, so that writing back what
// was read loses nothing.
struct MapRead {
    FileOutcome file;
    MapNumbers map;
    bool moreFollows = false;
    bool restBlank = false;
    bool inFull() const { return file.readable() && map.complete && restBlank; }
};
struct DataRead {
    FileOutcome file;
    DataCounts counts;
    bool moreFollows = false;
    bool restBlank = false;
    bool inFull() const { return file.readable() && !counts.failed && restBlank; }
};
struct NpcRead {
    FileOutcome file;
    NpcRecord record;
    // The next word after the record, if any (at most npcTextLength characters).
    std::string following;
    bool restBlank = false;
    bool inFull() const { return file.readable() && !record.failed && restBlank; }
};

// How opening the file goes just now, without reading it.
FileOutcome look(const std::string& path);

// Each reads the file once, from its beginning, as the game does; file
// tells whether it could be opened. A named pipe or a device is read as an
// empty file. lookBeyond also reads on past the last
// field the game takes.
MapRead readMap(const std::string& path, bool lookBeyond = false);
DataRead readData(const std::string& path, bool lookBeyond = false);
NpcRead readNpc(const std::string& path, bool lookBeyond = false);

// One area's data and NPC files, each read once: the NPC file only when the
// data file gives the area people (as the game reads it), or always when
// npcAlways is set (the editor keeps the file of an empty area). The game,
// the validator and the editor all read an area's people this way.
struct AreaRead {
    DataRead data;
    NpcRead npc;
    bool npcRead = false;
};
AreaRead readArea(const std::string& directory, int column, int row, bool lookBeyond = false,
                  bool npcAlways = false);

// The files' text in the layout the shipped world uses: a map is 13 lines
// of 20 numbers, each at least two wide, one blank apart; a data file and
// an NPC file are one line.
std::string mapText(const std::vector<int>& tiles);
std::string dataText(const DataCounts& counts);
std::string npcText(const NpcRecord& record);

}  // namespace levelfiles

// One area's plan: what its three level files say, held in memory as the
// game would read them. The editor edits it, the validator checks it, and
// writing it gives the files back.
struct AreaPlan {
    // Always one number per cell; cells a short map did not give hold 0.
    std::vector<int> tiles = std::vector<int>(game::tileCount, 0);
    DataCounts counts;
    NpcRecord npc;
    // How each file's opening went, and whether all of it was read (so
    // writing back what was read loses nothing).
    levelfiles::FileOutcome mapFile;
    levelfiles::FileOutcome dataFile;
    levelfiles::FileOutcome npcFile;
    bool mapInFull = false;
    bool dataInFull = false;
    bool npcInFull = false;
    // The NPCs the game builds for this area (a negative count builds none).
    bool hasNpc() const { return counts.npcs > 0; }
};

// A world's plan: its six areas as their eighteen level files give them.
struct WorldPlan {
    std::array<AreaPlan, game::areaCount> areas;

    AreaPlan& area(int column, int row) { return areas[levelfiles::areaIndex(column, row)]; }
    const AreaPlan& area(int column, int row) const {
        return areas[levelfiles::areaIndex(column, row)];
    }
};

namespace levelfiles {

// Reads every level file of a directory. The NPC file is read even when the
// area has no NPCs, so that saving keeps it.
WorldPlan readWorld(const std::string& directory);
// Whether the directory holds any level file at all. False with the reason
// in error when the directory cannot be looked into (it is not one, or it
// cannot be searched), so a world that cannot be seen is never taken for
// an empty one.
bool anyLevelFile(const std::string& directory, std::string& error);
// A new world: grass everywhere, the world's outer edge in stone wall, no
// one in it, and room in area (0,0) for the starting items.
WorldPlan emptyWorld();
// Writes all eighteen files together (see WorldFilesSave): nothing is replaced
// unless every file could be written.
bool writeWorld(const std::string& directory, const WorldPlan& world, std::string& error);

}  // namespace levelfiles
