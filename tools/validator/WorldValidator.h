#pragma once

#include <string>
#include <vector>

class WorldSnapshot;

// Checks that a directory of level files and bitmaps makes a world the
// game can load and the player can play through: the files read cleanly,
// the border is walled, neighbouring areas' passages line up, nothing stands
// in a wall, and every area, starting item and NPC can be reached on the
// game's own movement rules without walking into a trap.
class WorldValidator {
  public:
    explicit WorldValidator(std::string directory);

    // Every problem found, one line each; none for a sound world.
    std::vector<std::string> run();
    // What the last run looked at, for the report of a sound world.
    const std::string& summary() const { return about; }

  private:
    void checkBorder(const WorldSnapshot& world, std::vector<std::string>& problems) const;
    void checkPassages(const WorldSnapshot& world, std::vector<std::string>& problems) const;
    void checkSprites(const WorldSnapshot& world, std::vector<std::string>& problems) const;

    std::string directory;
    std::string about;
};
