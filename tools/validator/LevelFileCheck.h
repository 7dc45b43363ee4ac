#pragma once

#include <string>
#include <vector>

#include "world/LevelFiles.h"

// Reads the eighteen level files of a directory with the game's own
// readers and reports what only the files show: a file that is missing,
// stops short, breaks off or holds more than the game reads. What the
// fields say is checked on the world in memory (WorldValidator::check).
class LevelFileCheck {
  public:
    explicit LevelFileCheck(std::string directory);

    // Adds one line per problem.
    void check(std::vector<std::string>& problems);
    // Every map holds 260 numbers, so the game can load every area.
    bool mapsReadable() const { return readable; }

  private:
    void checkMap(int column, int row, std::vector<std::string>& problems);
    // Returns the area's NPC count as read (0 when not read).
    int checkData(int column, int row, const levelfiles::DataRead& data,
                  std::vector<std::string>& problems) const;
    void checkNpc(int column, int row, int npcs, const levelfiles::NpcRead& npc,
                  std::vector<std::string>& problems) const;

    std::string directory;
    bool readable = true;
};
