#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/Constants.h"
#include "world/LevelReader.h"

// What one area's three level files hold, as the game's readers read them.
struct AreaFiles {
    int column = 0;
    int row = 0;
    std::vector<int> tiles;
    DataCounts counts;
    NpcRecord npc;
    // The map holds 260 tile types, so the game can load the area.
    bool mapUsable = false;
};

// Reads the eighteen level files of a directory with the game's own
// readers and reports every way they fall short of a playable world.
class LevelFiles {
  public:
    explicit LevelFiles(std::string directory);

    // Adds one line per problem.
    void check(std::vector<std::string>& problems);

    const AreaFiles& area(int column, int row) const;
    // Every map can be loaded: the game can be started on these files.
    bool mapsUsable() const;

  private:
    void checkMap(AreaFiles& area, std::vector<std::string>& problems) const;
    void checkData(AreaFiles& area, std::vector<std::string>& problems) const;
    void checkNpc(AreaFiles& area, std::vector<std::string>& problems) const;
    std::string path(const AreaFiles& area, const char* extension) const;

    std::string directory;
    std::array<AreaFiles, game::areaCount> areas;
};
