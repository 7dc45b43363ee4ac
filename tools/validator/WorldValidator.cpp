#include "WorldValidator.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "BitmapCheck.h"
#include "LevelFiles.h"
#include "Reachability.h"
#include "WorldSnapshot.h"
#include "engine/Engine.h"

namespace {

// Sends the game's own console chatter to /dev/null while it lives, so
// that the validator's report stays readable.
class QuietConsole {
  public:
    QuietConsole() {
        std::cout.flush();
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        const int sink = open("/dev/null", O_WRONLY);
        if (sink >= 0) {
            dup2(sink, STDOUT_FILENO);
            close(sink);
        }
    }
    ~QuietConsole() {
        std::cout.flush();
        std::fflush(stdout);
        if (saved >= 0) {
            dup2(saved, STDOUT_FILENO);
            close(saved);
        }
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

  private:
    int saved = -1;
};

// Makes the level directory the working directory while it lives: the game
// opens its files by bare name.
class InDirectory {
  public:
    explicit InDirectory(const std::string& directory) {
        char* current = getcwd(nullptr, 0);
        if (current != nullptr) {
            previous = current;
            std::free(current);
        }
        entered = chdir(directory.c_str()) == 0;
    }
    ~InDirectory() {
        if (entered && !previous.empty()) {
            [[maybe_unused]] const int ignored = chdir(previous.c_str());
        }
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;
    bool ok() const { return entered; }

  private:
    std::string previous;
    bool entered = false;
};

std::string areaName(int column, int row) {
    return "area (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int typeAt(const AreaTiles& area, int column, int row) {
    const std::size_t k = static_cast<std::size_t>(row * game::tileColumns + column);
    return k < area.cells.size() ? area.cells[k].type : 1;
}

bool walkable(const AreaTiles& area, int column, int row) {
    return !game::isSolidTileType(typeAt(area, column, row));
}

// The first solid tile the box touches by the game's collision test, or -1.
int solidTileTouched(Engine& engine, const AreaTiles& area, SDL_Rect& box) {
    for (std::size_t k = 0; k < area.cells.size(); ++k) {
        SDL_Rect tileBox = area.cells[k].box;
        if (game::isSolidTileType(area.cells[k].type) && engine.checkCollision(box, tileBox)) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

std::string cellName(int k) {
    return "column " + std::to_string(k % game::tileColumns) + ", row " +
           std::to_string(k / game::tileColumns);
}

}  // namespace

WorldValidator::WorldValidator(std::string directory) : directory(std::move(directory)) {}

std::vector<std::string> WorldValidator::run() {
    std::vector<std::string> problems;
    about.clear();

    LevelFiles files(directory);
    files.check(problems);
    checkBitmaps(directory, problems);
    if (!files.mapsUsable()) {
        about = "the maps cannot be loaded, so the world was not walked";
        return problems;
    }

    // Never a window, whatever the environment says.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    InDirectory inside(directory);
    if (!inside.ok()) {
        problems.push_back(directory + ": cannot be entered");
        return problems;
    }
    std::vector<std::string> found;
    std::size_t positions = 0;
    int areas = 0;
    {
        QuietConsole quiet;
        Engine engine(game::screenWidth, game::screenHeight, false);
        if (engine.error) {
            found.push_back("the game refuses to start on these files (run it from " + directory +
                            " to see why)");
        } else {
            WorldSnapshot world(engine);
            const SDL_Rect& box = *engine.player->getBox();
            if (box.w == 0 || box.h == 0) {
                found.push_back("the player has no size once drawn, so the world cannot be walked");
            } else {
                checkBorder(world, found);
                checkPassages(world, found);
                checkSprites(world, found);
                Reachability walk(world);
                walk.explore();
                walk.report(found);
                positions = walk.positionCount();
                areas = walk.areasReached();
            }
        }
    }
    problems.insert(problems.end(), found.begin(), found.end());
    about = "walked " + std::to_string(positions) + " player positions in " +
            std::to_string(areas) + " of " + std::to_string(game::areaCount) + " areas";
    return problems;
}

void WorldValidator::checkBorder(const WorldSnapshot& world,
                                 std::vector<std::string>& problems) const {
    // The world's outer edge: the top of the first row of areas, the bottom
    // of the last, the left of the first column and the right of the last.
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaTiles& area = world.tiles(column, row);
            auto open = [&](const char* side, int tileColumn, int tileRow) {
                if (walkable(area, tileColumn, tileRow)) {
                    problems.push_back(areaName(column, row) + ": the world's " + side +
                                       " border is open at column " + std::to_string(tileColumn) +
                                       ", row " + std::to_string(tileRow) +
                                       "; the border must be walled");
                }
            };
            for (int c = 0; c < game::tileColumns; ++c) {
                if (row == 0) {
                    open("top", c, 0);
                }
                if (row == game::worldRows - 1) {
                    open("bottom", c, game::tileRows - 1);
                }
            }
            for (int r = 0; r < game::tileRows; ++r) {
                if (column == 0) {
                    open("left", 0, r);
                }
                if (column == game::worldColumns - 1) {
                    open("right", game::tileColumns - 1, r);
                }
            }
        }
    }
}

void WorldValidator::checkPassages(const WorldSnapshot& world,
                                   std::vector<std::string>& problems) const {
    // The player leaves an area within one step of its edge and enters the
    // next at x 40 or 928 (y 40 or 569), where he covers the two tiles
    // nearest that edge. A passage is two tiles deep on both sides; where
    // one side is open and the other walled, he would enter inside a wall.
    const int last = game::tileColumns - 1;
    const int bottom = game::tileRows - 1;
    for (int column = 0; column + 1 < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaTiles& west = world.tiles(column, row);
            const AreaTiles& east = world.tiles(column + 1, row);
            int passages = 0;
            for (int r = 0; r < game::tileRows; ++r) {
                const bool westOpen = walkable(west, last - 1, r) && walkable(west, last, r);
                const bool eastOpen = walkable(east, 0, r) && walkable(east, 1, r);
                passages += westOpen && eastOpen ? 1 : 0;
                if (westOpen != eastOpen) {
                    problems.push_back("the edge between " + areaName(column, row) + " and " +
                                       areaName(column + 1, row) + " is open on the " +
                                       (westOpen ? "west" : "east") + " side only at row " +
                                       std::to_string(r) + "; passages must line up");
                }
            }
            if (passages == 0) {
                problems.push_back("no passage leads from " + areaName(column, row) + " to " +
                                   areaName(column + 1, row));
            }
        }
    }
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row + 1 < game::worldRows; ++row) {
            const AreaTiles& north = world.tiles(column, row);
            const AreaTiles& south = world.tiles(column, row + 1);
            int passages = 0;
            for (int c = 0; c < game::tileColumns; ++c) {
                const bool northOpen = walkable(north, c, bottom - 1) && walkable(north, c, bottom);
                const bool southOpen = walkable(south, c, 0) && walkable(south, c, 1);
                passages += northOpen && southOpen ? 1 : 0;
                if (northOpen != southOpen) {
                    problems.push_back("the edge between " + areaName(column, row) + " and " +
                                       areaName(column, row + 1) + " is open on the " +
                                       (northOpen ? "north" : "south") + " side only at column " +
                                       std::to_string(c) + "; passages must line up");
                }
            }
            if (passages == 0) {
                problems.push_back("no passage leads from " + areaName(column, row) + " to " +
                                   areaName(column, row + 1));
            }
        }
    }
}

void WorldValidator::checkSprites(const WorldSnapshot& world,
                                  std::vector<std::string>& problems) const {
    Engine& engine = world.engine();
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaData& data = *engine.areas[WorldSnapshot::index(column, row)];
            const AreaTiles& area = world.tiles(column, row);
            // All NPCs of an area stand at one place: the first speaks for all.
            if (data.getNumNpcs() > 0) {
                NPC& npc = *data.npcs[0];
                if (npc.x <= 0 || npc.y <= 0 || npc.x >= game::playFieldWidth ||
                    npc.y >= game::playFieldHeight) {
                    problems.push_back("the NPC of " + areaName(column, row) + " at " +
                                       at(npc.x, npc.y) +
                                       " is on or beyond the play-field bound (x 1..967, y "
                                       "1..608): the player would bump into it everywhere");
                } else if (const int k = solidTileTouched(engine, area, *npc.getBox()); k >= 0) {
                    problems.push_back("the NPC of " + areaName(column, row) + " at " +
                                       at(npc.x, npc.y) + " stands on a solid tile (" +
                                       cellName(k) + ")");
                }
            }
        }
    }

    const AreaData& start = *engine.areas[WorldSnapshot::index(0, 0)];
    const AreaTiles& startTiles = world.tiles(0, 0);
    for (int m = 0; m < start.getNumItemSlots(); ++m) {
        InventoryItem* item = start.items->get(m);
        if (item == nullptr || !item->visible) {
            continue;
        }
        if (const int k = solidTileTouched(engine, startTiles, *item->getBox()); k >= 0) {
            problems.push_back("the starting item " + item->name + " at " + at(item->x, item->y) +
                               " lies on a solid tile (" + cellName(k) + ")");
        }
    }

    Player& player = *engine.player;
    SDL_Rect& box = *player.getBox();
    if (const int k = solidTileTouched(engine, startTiles, box); k >= 0) {
        problems.push_back("the player's start " + at(player.x, player.y) +
                           " touches a solid tile (" + cellName(k) + ")");
    }
    for (int j = 0; j < start.getNumNpcs(); ++j) {
        if (engine.checkCollision(*start.npcs[j]->getBox(), box)) {
            problems.push_back("the player's start " + at(player.x, player.y) +
                               " touches the NPC of area (0,0)");
            break;
        }
    }
}
