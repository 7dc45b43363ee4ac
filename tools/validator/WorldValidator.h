#pragma once

#include <string>
#include <vector>

#include "WorldVerdict.h"
#include "world/LevelFiles.h"

// Checks that a world makes one the game can load and the player can play
// through: the files read cleanly, the fields are in range, the border is
// walled, neighbouring areas' passages line up, nothing stands in a wall,
// and every area, starting item and NPC can be reached on the game's own
// movement rules without walking into a trap.
class WorldValidator {
  public:
    explicit WorldValidator(std::string directory);

    // Checks the level files and bitmaps in the directory. Every problem
    // found, one line each; none for a sound world.
    std::vector<std::string> run();
    // What the last run looked at, for the report of a sound world.
    const std::string& summary() const { return about; }

    // The checks on a world held in memory, as an editor has it: no window,
    // no change of directory, no file read or written. File names in the
    // problems are prefixed with `where`.
    static WorldVerdict check(const WorldPlan& world, const SpriteSizes& sizes,
                              const std::string& where = "");
    // The checks of `check` that need no walk (fields, border, passages,
    // what stands in a wall), into an empty verdict; false when the world
    // cannot be walked, the verdict then being complete. WorldProof walks
    // the rest.
    static bool checkBeforeWalking(const WorldPlan& world, const SpriteSizes& sizes,
                                   const std::string& where, WorldVerdict& verdict);

  private:
    std::string directory;
    std::string about;
};
