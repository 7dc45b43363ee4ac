#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "SDL.h"
#include "WorldVerdict.h"
#include "common/Constants.h"
#include "common/MoveRule.h"
#include "sprites/Sprite.h"
#include "world/LevelFiles.h"

// Walks the world as the player can: from his start in area (0,0), one
// arrow at a time, on the game's own move rule (edge changes, world
// border, entry positions), his drawn box, and the frame update's rule for
// walls and NPCs (a step that ends touching one is undone), through the
// game's own collision test. Bad guys are left out: they move and can be
// shot.
class Reachability {
  public:
    Reachability(const WorldPlan& world, const SpriteSizes& sizes);

    void explore();
    // Adds a line (and a mark) for every area, starting item or NPC he
    // cannot get to, and for every trap or dead end he can walk into.
    void report(WorldVerdict& verdict) const;
    // Marks the cells his box covers at some reachable position.
    void markReached(WorldVerdict& verdict) const;

    std::size_t positionCount() const { return positions.size(); }
    int areasReached() const;

  private:
    struct Position {
        int area;
        int x;
        int y;
    };
    struct AreaWalls {
        std::array<bool, game::tileCount> solid{};
        std::array<SDL_Rect, game::tileCount> cellBoxes{};
        bool anySolid = false;
        bool hasNpc = false;
        SDL_Rect npcBox{};
        PixelPoint npcAt{0, 0};
    };

    // Where one arrow press takes him from a position, and what he touches
    // on the way.
    Position step(const Position& from, int direction);
    bool meetsWall(const AreaWalls& walls, SDL_Rect& box) const;
    int indexOf(const Position& position);
    static std::uint64_t key(const Position& position);
    // Positions from which a walk back to area (0,0) exists.
    std::vector<bool> canGetBack() const;

    std::array<AreaWalls, game::areaCount> areas;
    std::vector<SDL_Rect> itemBoxes;
    std::vector<std::string> itemNames;
    PictureSize playerSize;
    // The player's body on his walk: placed as the game places him.
    Sprite body;
    std::vector<Position> positions;
    std::vector<std::array<int, 4>> next;
    std::unordered_map<std::uint64_t, int> known;
    std::vector<bool> itemTouched;
    std::array<bool, game::areaCount> npcTalkedTo{};
};
