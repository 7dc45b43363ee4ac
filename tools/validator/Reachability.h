#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "SDL.h"
#include "WorldVerdict.h"
#include "common/Constants.h"
#include "common/MoveRule.h"
#include "engine/PlayerTurn.h"
#include "sprites/Sprite.h"
#include "world/LevelFiles.h"
#include "world/SolidTiles.h"

// Walks the world as the player can: from his start in area (0,0), one
// arrow at a time, on the game's own move rule (edge changes, world
// border, entry positions), his drawn box, and the player's turn of the
// frame update (playerTurn: who talks, what he touches, whether his step is
// undone). Bad guys are left out: they move and can be shot.
class Reachability {
  public:
    Reachability(const WorldPlan& world, const SpriteSizes& sizes);

    // Walks on from the positions found so far, taking at most `positions`
    // of them from the queue (all of them by default); true once every
    // reachable position is known. The walk can be taken up again later.
    bool explore(std::size_t positions = std::numeric_limits<std::size_t>::max());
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
    // What stands in an area, as the player's turn sees it.
    struct AreaScene {
        SolidTiles walls;
        // Its people, all on the one spot of the NPC file; none or one spot.
        std::vector<PeopleSpot> people;
        bool hasNpc = false;
        SDL_Rect npcBox{};
        PixelPoint npcAt{0, 0};
    };

    // Where one arrow press takes him from a position, and what he touches
    // on the way.
    Position step(const Position& from, int direction);
    int indexOf(const Position& position);
    static std::uint64_t key(const Position& position);
    // Positions from which a walk back to area (0,0) exists.
    std::vector<bool> canGetBack() const;

    std::array<AreaScene, game::areaCount> areas;
    // The starting items, as lying in area (0,0), with their slots.
    std::vector<LyingItem> items;
    std::vector<std::string> itemNames;
    const std::vector<LyingItem> noItems;
    PictureSize playerSize;
    // The player's body on his walk: placed as the game places him.
    Sprite body;
    std::vector<Position> positions;
    std::vector<std::array<int, 4>> next;
    std::unordered_map<std::uint64_t, int> known;
    // The positions found but not yet walked from.
    std::deque<int> toWalk;
    bool started = false;
    std::vector<bool> itemTouched;
    std::array<bool, game::areaCount> npcTalkedTo{};
};
