#pragma once

#include <string>
#include <vector>

#include "world/LevelFiles.h"

// What a world is made of: every file the game may read from its working
// directory, and whether the world plays without it. The game, the
// validator, the editor's save and the art tools all take the list from
// here, so a new file is added in one place.

enum class WorldFileKind { Level, Bitmap, Sound };

struct WorldFile {
    std::string name;
    WorldFileKind kind;
    // A required file is one the game needs to start or to play an area; an
    // optional one only adds to the game (a world without it still plays).
    bool required;
    // For level files: the area's column and row, and which of its files.
    int column = -1;
    int row = -1;
    LevelFile level = LevelFile::Map;
};

namespace worldfiles {

// The twelve bitmaps, in the order the game loads them.
const std::vector<std::string>& bitmaps();
// The optional sound files: the effects, then the theme (a world without
// them plays silently).
const std::vector<std::string>& sounds();
// Every file of a world: the eighteen level files area by area, then the
// bitmaps, then the sounds.
const std::vector<WorldFile>& all();
// The eighteen level files, area by area (map, data, NPC file): the order a
// save writes and replaces them in.
std::vector<WorldFile> levelFiles();

// Whether a world must hold this level file: every map and data file, and
// the NPC file of an area whose data file gives it people (npcCount, as
// read). A directory without any level file is not a world yet but a new
// one, and expects nothing.
bool expected(const WorldFile& file, int npcCount);

}  // namespace worldfiles
