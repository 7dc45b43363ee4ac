/*
 * Builds a graph of the positions the player can stand in and judges the world by it. The
 * constructor lays out walls, people and items; explore then takes positions from a first-in,
 * first-out queue, tries the four directions through step and notes in next where each one leads.
 * On the way step records which items were touched and which NPCs talked. report, through
 * canGetBack, follows the stored moves, so it needs a walk that explore has declared complete.
 * Positions are referred to by their index in positions, which next shares.
 */
#include "Reachability.h"

#include <algorithm>
#include <deque>

#include "common/BoxTests.h"
#include "common/GameCodes.h"
#include "common/MoveRule.h"
#include "sprites/Sprite.h"
#include "world/StartingItems.h"

namespace {

// Undoes the area index: the quotient by worldRows is the column, the remainder the row. step
// splits the index the same way.
std::string areaName(int area) {
    return "area (" + std::to_string(area / game::worldRows) + "," +
           std::to_string(area % game::worldRows) + ")";
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

}  // namespace

// Works out once what stays the same during the walk, so that step only has to look it up.
Reachability::Reachability(const WorldPlan& world, const SpriteSizes& sizes) {
    // His box takes its size when he is first drawn, at his start.
    const SDL_Rect startBox =
        drawnBox(game::playerStartX, game::playerStartY, sizes.player.w, sizes.player.h);
    playerSize = {startBox.w, startBox.h};
    for (int area = 0; area < game::areaCount; ++area) {
        const AreaPlan& level = world.areas[area];
        AreaScene& scene = areas[area];
        scene.walls = SolidTiles::ofMap(level.tiles);
        // Every person of an area stands where the file says: one box for all.
        scene.hasNpc = level.hasNpc();
        scene.npcBox = drawnBox(level.npc.x, level.npc.y, sizes.npc.w, sizes.npc.h);
        if (scene.hasNpc) {
            // They share the box, so the first speaks for them all.
            scene.people.push_back({scene.npcBox, {0}});
        }
        // The report names the place a Sprite holds after setPosition, so the numbers are read
        // back from one.
        Sprite npc;
        npc.setPosition(level.npc.x, level.npc.y);
        scene.npcAt = {npc.x, npc.y};
    }
    const AreaPlan& start = world.area(0, 0);
    // The number of item slots limits how many items are laid out. Item m gets slot m, and this
    // one number also indexes itemNames and itemTouched, so the lists have to be filled together.
    for (int m = 0; m < startingItemsPlaced(start.counts.itemSlots); ++m) {
        const StartingItem& item = startingItems[m];
        const PictureSize& size = sizes.items[item.type];
        items.push_back({m, drawnBox(item.x, item.y, size.w, size.h)});
        itemNames.push_back(item.name);
    }
    itemTouched.assign(items.size(), false);
}

// The offset 0x8000 lifts coordinates from -32768 up to zero or more; a negative number would
// otherwise spread its sign bits over the fields above it. Area 1 at (40, 40) gives 0x8028 for
// both coordinates and the key 0x180288028.
std::uint64_t Reachability::key(const Position& p) {
    // Positions stay within a few thousand pixels; 16 bits each is plenty.
    return (static_cast<std::uint64_t>(p.area) << 32) |
           (static_cast<std::uint64_t>(p.x + 0x8000) << 16) |
           static_cast<std::uint64_t>(p.y + 0x8000);
}

// emplace leaves a known key alone and returns its old index. A new position gets the current size
// of positions as its index, so positions and next must grow together. The four -1 entries mean
// that it has not been walked from yet.
int Reachability::indexOf(const Position& position) {
    const auto [found, added] = known.emplace(key(position), static_cast<int>(positions.size()));
    if (added) {
        positions.push_back(position);
        next.push_back({-1, -1, -1, -1});
    }
    return found->second;
}

// Besides returning the new position, this marks items and NPCs as met. It uses the one shared
// body, which is therefore placed afresh at the start of each call.
Reachability::Position Reachability::step(const Position& from, int direction) {
    const int column = from.area / game::worldRows;
    const int row = from.area % game::worldRows;
    const int speed = game::playerSpeed;

    // The move command, as Player::move and Player::changeScreen carry it
    // out: a step remembers where it came from; an area change remembers
    // the entry, so a blocked entry stays where it is.
    body.setPosition(from.x, from.y);
    int area = from.area;
    PixelPoint previous{from.x, from.y};
    const MoveDecision decision = decideMove(from.x, from.y, speed, column, row, direction);
    if (decision.kind == MoveDecision::Kind::ChangeArea) {
        // The change of area follows the direction in the decision: RIGHT from area (0,0) leads to
        // (1,0), and the row stays the same.
        const int d = decision.direction;
        const int newColumn = column + (d == RIGHT ? 1 : d == LEFT ? -1 : 0);
        const int newRow = row + (d == DOWN ? 1 : d == UP ? -1 : 0);
        area = levelfiles::areaIndex(newColumn, newRow);
        // From here on previous lies in the new area, so an undone entry puts him back at the
        // entry point and not in the area he left.
        previous = entryPoint(from.x, from.y, speed, d);
        body.setPosition(previous.x, previous.y);
    } else if (decision.kind == MoveDecision::Kind::Step) {
        const PixelPoint target = stepTarget(from.x, from.y, speed, direction);
        body.setPosition(target.x, target.y);
    }

    // The player's turn of the frame update: people talk and block, items
    // are touched, walls block, and a blocked step is undone.
    SDL_Rect box = *body.getBox();
    // The body is never drawn on this walk, so a copy of its box is given the size the player has
    // once drawn.
    box.w = static_cast<Uint16>(playerSize.w);
    box.h = static_cast<Uint16>(playerSize.h);
    const AreaScene& scene = areas[area];
    // The starting items lie in area (0,0) alone; elsewhere the turn gets an empty list.
    const bool home = area == levelfiles::areaIndex(0, 0);
    const PlayerTurn turn =
        playerTurn(box, false, scene.people, home ? items : noItems, scene.walls, false);
    // Talking and touching are noted before the step is undone, so a blocked step that bumps into
    // an NPC still counts as meeting him.
    npcTalkedTo[area] = npcTalkedTo[area] || !turn.talking.empty();
    for (int slot : turn.touched) {
        itemTouched[static_cast<std::size_t>(slot)] = true;
    }
    if (turn.undone) {
        body.setPosition(previous.x, previous.y);
    }
    return {area, body.x, body.y};
}

bool Reachability::explore(std::size_t positionsTaken) {
    // Without a size there is no walk: it counts as complete with no position known.
    if (playerSize.w <= 0 || playerSize.h <= 0) {
        return true;
    }
    // The start is queued once only; later calls carry on with the queue as the last one left it.
    if (!started) {
        started = true;
        known.reserve(16384);
        toWalk.push_back(indexOf({0, game::playerStartX, game::playerStartY}));
    }
    for (std::size_t taken = 0; taken < positionsTaken && !toWalk.empty(); ++taken) {
        const int current = toWalk.front();
        toWalk.pop_front();
        // The direction values serve as indexes into the four entries of next, so they have to be
        // 0 to 3.
        for (int direction : {UP, DOWN, LEFT, RIGHT}) {
            const std::size_t before = positions.size();
            // indexOf may move the storage of positions and next as they grow, so the current
            // position is held by its index and looked up again for each direction.
            const int target = indexOf(step(positions[current], direction));
            next[current][direction] = target;
            // Only a position that made the list grow is new. Known ones are not queued again,
            // which is what ends the walk when paths form loops.
            if (positions.size() > before) {
                toWalk.push_back(target);
            }
        }
    }
    return toWalk.empty();
}

int Reachability::areasReached() const {
    std::array<bool, game::areaCount> reached{};
    for (const Position& p : positions) {
        reached[p.area] = true;
    }
    return static_cast<int>(std::count(reached.begin(), reached.end(), true));
}

// Searches backwards from area (0,0) along the stored moves, which answers the question for all
// positions in one pass. The walk must be complete, because a -1 left in next is no valid
// position.
std::vector<bool> Reachability::canGetBack() const {
    // Every move backwards, grouped by where it ends: the moves into
    // position t are sources[start[t] .. start[t + 1]).
    std::vector<int> start(positions.size() + 1, 0);
    // Counts go one place further on, so that the running sum turns them into start offsets. If
    // three positions have 0, 2 and 1 moves leading in, start holds 0, 0, 2, 1 and after summing
    // 0, 0, 2, 3: position 1 owns sources 0 and 1, position 2 owns source 2.
    for (const auto& targets : next) {
        for (int target : targets) {
            ++start[static_cast<std::size_t>(target) + 1];
        }
    }
    for (std::size_t t = 0; t < positions.size(); ++t) {
        start[t + 1] += start[t];
    }
    std::vector<int> sources(static_cast<std::size_t>(start.back()));
    // Holds the next free place of each group while the sources are filled in; start itself must
    // stay unchanged for the search below.
    std::vector<int> filled(start.begin(), start.end() - 1);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        for (int target : next[i]) {
            sources[static_cast<std::size_t>(filled[target]++)] = static_cast<int>(i);
        }
    }
    std::vector<bool> back(positions.size(), false);
    std::deque<int> queue;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i].area == levelfiles::areaIndex(0, 0)) {
            back[i] = true;
            queue.push_back(static_cast<int>(i));
        }
    }
    while (!queue.empty()) {
        const int current = queue.front();
        queue.pop_front();
        for (int s = start[current]; s < start[current + 1]; ++s) {
            const int source = sources[static_cast<std::size_t>(s)];
            // Marking a source before it is queued lets it in once only, so loops come to an end.
            if (!back[source]) {
                back[source] = true;
                queue.push_back(source);
            }
        }
    }
    return back;
}

void Reachability::markReached(WorldVerdict& verdict) const {
    for (auto& cells : verdict.reached) {
        cells.assign(game::tileCount, false);
    }
    for (const Position& p : positions) {
        // The last pixel covered is x + w - 1, so a box that ends exactly on a tile border does
        // not mark the next tile. The minimum keeps a box that reaches past the map inside its
        // cells.
        const int lastColumn =
            std::min(game::tileColumns - 1, (p.x + playerSize.w - 1) / game::tileSize);
        const int lastRow = std::min(game::tileRows - 1, (p.y + playerSize.h - 1) / game::tileSize);
        for (int row = p.y / game::tileSize; row <= lastRow; ++row) {
            for (int column = p.x / game::tileSize; column <= lastColumn; ++column) {
                verdict.reached[p.area][row * game::tileColumns + column] = true;
            }
        }
    }
}

void Reachability::report(WorldVerdict& verdict) const {
    std::vector<std::string>& problems = verdict.problems;
    std::array<bool, game::areaCount> reached{};
    for (const Position& p : positions) {
        reached[p.area] = true;
    }
    for (int area = 0; area < game::areaCount; ++area) {
        const AreaScene& scene = areas[area];
        // An area that is never entered gets this one line; its NPC is not reported on top.
        if (!reached[area]) {
            problems.push_back(areaName(area) + " cannot be reached from the start");
        } else if (scene.hasNpc && !npcTalkedTo[area]) {
            problems.push_back("the NPC of " + areaName(area) + " at " +
                               at(scene.npcAt.x, scene.npcAt.y) +
                               " cannot be talked to: no reachable step touches it");
            verdict.marks.push_back({area, scene.npcBox});
        }
    }

    for (std::size_t m = 0; m < items.size(); ++m) {
        if (!itemTouched[m]) {
            problems.push_back("the starting item " + itemNames[m] + " at " +
                               at(items[m].box.x, items[m].box.y) +
                               " cannot be picked up: no reachable step touches it");
            verdict.marks.push_back({levelfiles::areaIndex(0, 0), items[m].box});
        }
    }

    // A trap: no arrow takes him anywhere. A dead end: he can still move,
    // but never back to the village.
    const std::vector<bool> back = canGetBack();
    const auto playerBox = [this](const Position& p) {
        return SDL_Rect{static_cast<Sint16>(p.x), static_cast<Sint16>(p.y),
                        static_cast<Uint16>(playerSize.w), static_cast<Uint16>(playerSize.h)};
    };
    for (int area = 0; area < game::areaCount; ++area) {
        int traps = 0;
        int deadEnds = 0;
        const Position* firstTrap = nullptr;
        const Position* firstDeadEnd = nullptr;
        // Positions are stored in the order the walk found them, so the first trap or dead end
        // named is one that takes the fewest moves from the start.
        for (std::size_t i = 0; i < positions.size(); ++i) {
            const Position& p = positions[i];
            if (p.area != area) {
                continue;
            }
            const int self = static_cast<int>(i);
            // A trap is a position whose four moves all lead back to itself. It is counted as a
            // trap only, even though it has no way back either.
            if (next[i][0] == self && next[i][1] == self && next[i][2] == self &&
                next[i][3] == self) {
                ++traps;
                firstTrap = firstTrap != nullptr ? firstTrap : &p;
                verdict.marks.push_back({area, playerBox(p)});
            } else if (!back[i]) {
                ++deadEnds;
                firstDeadEnd = firstDeadEnd != nullptr ? firstDeadEnd : &p;
            }
        }
        if (traps > 0) {
            problems.push_back(areaName(area) + ": " + std::to_string(traps) +
                               " reachable position(s) are traps, from which no move takes "
                               "the player anywhere (such as an entry inside a wall); the "
                               "first at " +
                               at(firstTrap->x, firstTrap->y));
        }
        if (deadEnds > 0) {
            problems.push_back(areaName(area) + ": from " + std::to_string(deadEnds) +
                               " reachable position(s) the player can never get back to "
                               "area (0,0); the first at " +
                               at(firstDeadEnd->x, firstDeadEnd->y));
            // Each trap gets a mark of its own, but dead ends, which can fill whole regions, get
            // one for the first. In area (0,0) there are none, as canGetBack starts from its
            // positions.
            verdict.marks.push_back({area, playerBox(*firstDeadEnd)});
        }
    }
}
