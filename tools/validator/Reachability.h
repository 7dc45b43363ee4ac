#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "WorldSnapshot.h"
#include "common/Constants.h"

// Walks the world as the player can: from his start in area (0,0), one
// arrow at a time, with the Engine's own move command (edge changes,
// world border, entry positions), his drawn box, and the frame update's
// rule for walls and NPCs (a step that ends touching one is undone).
// Bad guys are left out: they move and can be shot.
class Reachability {
  public:
    explicit Reachability(const WorldSnapshot& world);

    void explore();
    // Adds a line for every area, starting item or NPC he cannot get to,
    // and for every trap or dead end he can walk into.
    void report(std::vector<std::string>& problems) const;

    std::size_t positionCount() const { return positions.size(); }
    int areasReached() const;

  private:
    struct Position {
        int column;
        int row;
        int x;
        int y;
    };

    // Where one arrow press takes him from a position, and what he touches
    // on the way.
    Position step(const Position& from, int direction);
    int indexOf(const Position& position);
    static std::uint64_t key(const Position& position);
    // Positions from which a walk back to area (0,0) exists.
    std::vector<bool> canGetBack() const;

    const WorldSnapshot& world;
    std::vector<Position> positions;
    std::vector<std::array<int, 4>> next;
    std::unordered_map<std::uint64_t, int> known;
    std::vector<bool> itemTouched;
    std::array<bool, game::areaCount> npcTalkedTo{};
};
