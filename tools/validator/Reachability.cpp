#include "Reachability.h"

#include <deque>

#include "common/GameCodes.h"

namespace {

std::string areaName(int column, int row) {
    return "area (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

Reachability::Reachability(const WorldSnapshot& world) : world(world) {
    const AreaData& start = *world.engine().areas[WorldSnapshot::index(0, 0)];
    itemTouched.assign(static_cast<std::size_t>(start.getNumItemSlots()), false);
}

std::uint64_t Reachability::key(const Position& p) {
    // Positions stay within a few thousand pixels; 16 bits each is plenty.
    return (static_cast<std::uint64_t>(WorldSnapshot::index(p.column, p.row)) << 32) |
           (static_cast<std::uint64_t>(p.x + 0x8000) << 16) |
           static_cast<std::uint64_t>(p.y + 0x8000);
}

int Reachability::indexOf(const Position& position) {
    const auto [found, added] = known.emplace(key(position), static_cast<int>(positions.size()));
    if (added) {
        positions.push_back(position);
        next.push_back({-1, -1, -1, -1});
    }
    return found->second;
}

Reachability::Position Reachability::step(const Position& from, int direction) {
    Engine& engine = world.engine();
    Player& player = *engine.player;
    player.screenX = from.column;
    player.screenY = from.row;
    player.setPosition(from.x, from.y);
    player.prevX = from.x;
    player.prevY = from.y;

    engine.movePlayer(direction);
    engine.reloadMap = false;

    // The frame update's steps for the player, in its order: NPCs talk and
    // block, items are picked up, walls block, and a blocked step is undone.
    const int area = WorldSnapshot::index(player.screenX, player.screenY);
    AreaData& data = *engine.areas[area];
    SDL_Rect& box = *player.getBox();
    bool blocked = false;
    for (int j = 0; j < data.getNumNpcs(); ++j) {
        if (engine.checkCollision(*data.npcs[j]->getBox(), box)) {
            npcTalkedTo[area] = true;
            blocked = true;
        }
    }
    if (area == WorldSnapshot::index(0, 0)) {
        for (int m = 0; m < data.getNumItemSlots(); ++m) {
            InventoryItem* item = data.items->get(m);
            if (item != nullptr && item->visible && engine.checkCollision(box, *item->getBox())) {
                itemTouched[m] = true;
            }
        }
    }
    for (const TileCell& cell : world.tiles(player.screenX, player.screenY).cells) {
        SDL_Rect tileBox = cell.box;
        if (game::isSolidTileType(cell.type) && engine.checkCollision(box, tileBox)) {
            blocked = true;
        }
    }
    if (blocked) {
        player.moveBack();
    }
    return {player.screenX, player.screenY, player.x, player.y};
}

void Reachability::explore() {
    std::deque<int> queue{indexOf({0, 0, game::playerStartX, game::playerStartY})};
    while (!queue.empty()) {
        const int current = queue.front();
        queue.pop_front();
        for (int direction : {UP, DOWN, LEFT, RIGHT}) {
            const std::size_t before = positions.size();
            const int target = indexOf(step(positions[current], direction));
            next[current][direction] = target;
            if (positions.size() > before) {
                queue.push_back(target);
            }
        }
    }
    // Leave the player as the game starts him.
    Player& player = *world.engine().player;
    player.screenX = 0;
    player.screenY = 0;
    player.setPosition(game::playerStartX, game::playerStartY);
}

int Reachability::areasReached() const {
    std::array<bool, game::areaCount> reached{};
    for (const Position& p : positions) {
        reached[WorldSnapshot::index(p.column, p.row)] = true;
    }
    int count = 0;
    for (bool r : reached) {
        count += r ? 1 : 0;
    }
    return count;
}

std::vector<bool> Reachability::canGetBack() const {
    std::vector<std::vector<int>> from(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (int target : next[i]) {
            from[target].push_back(static_cast<int>(i));
        }
    }
    std::vector<bool> back(positions.size(), false);
    std::deque<int> queue;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].column == 0 && positions[i].row == 0) {
            back[i] = true;
            queue.push_back(static_cast<int>(i));
        }
    }
    while (!queue.empty()) {
        const int current = queue.front();
        queue.pop_front();
        for (int source : from[current]) {
            if (!back[source]) {
                back[source] = true;
                queue.push_back(source);
            }
        }
    }
    return back;
}

void Reachability::report(std::vector<std::string>& problems) const {
    std::array<bool, game::areaCount> reached{};
    for (const Position& p : positions) {
        reached[WorldSnapshot::index(p.column, p.row)] = true;
    }
    Engine& engine = world.engine();
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const int area = WorldSnapshot::index(column, row);
            const AreaData& data = *engine.areas[area];
            if (!reached[area]) {
                problems.push_back(areaName(column, row) + " cannot be reached from the start");
            } else if (data.getNumNpcs() > 0 && !npcTalkedTo[area]) {
                problems.push_back("the NPC of " + areaName(column, row) + " at " +
                                   at(data.npcs[0]->x, data.npcs[0]->y) +
                                   " cannot be talked to: no reachable step touches it");
            }
        }
    }

    const AreaData& start = *engine.areas[WorldSnapshot::index(0, 0)];
    for (std::size_t m = 0; m < itemTouched.size(); ++m) {
        const InventoryItem* item = start.items->get(static_cast<int>(m));
        if (item != nullptr && item->visible && !itemTouched[m]) {
            problems.push_back("the starting item " + item->name + " at " + at(item->x, item->y) +
                               " cannot be picked up: no reachable step touches it");
        }
    }

    // A trap: no arrow takes him anywhere. A dead end: he can still move,
    // but never back to the village.
    const std::vector<bool> back = canGetBack();
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            int traps = 0;
            int deadEnds = 0;
            const Position* firstTrap = nullptr;
            const Position* firstDeadEnd = nullptr;
            for (std::size_t i = 0; i < positions.size(); ++i) {
                const Position& p = positions[i];
                if (p.column != column || p.row != row) {
                    continue;
                }
                const int self = static_cast<int>(i);
                if (next[i][0] == self && next[i][1] == self && next[i][2] == self &&
                    next[i][3] == self) {
                    ++traps;
                    firstTrap = firstTrap != nullptr ? firstTrap : &p;
                } else if (!back[i]) {
                    ++deadEnds;
                    firstDeadEnd = firstDeadEnd != nullptr ? firstDeadEnd : &p;
                }
            }
            if (traps > 0) {
                problems.push_back(areaName(column, row) + ": " + std::to_string(traps) +
                                   " reachable position(s) are traps, from which no move takes "
                                   "the player anywhere (such as an entry inside a wall); the "
                                   "first at " +
                                   at(firstTrap->x, firstTrap->y));
            }
            if (deadEnds > 0) {
                problems.push_back(areaName(column, row) + ": from " + std::to_string(deadEnds) +
                                   " reachable position(s) the player can never get back to "
                                   "area (0,0); the first at " +
                                   at(firstDeadEnd->x, firstDeadEnd->y));
            }
        }
    }
}
