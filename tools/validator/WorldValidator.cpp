/*
 * Checks a world and collects the problems as text, with marks for the places they concern. run
 * looks at the files and bitmaps of a directory first and then passes the world to check, which
 * lets a WorldProof do the work. WorldProof in turn calls checkBeforeWalking, where a WorldChecks
 * tests fields, border, passages and sprites, and walks the world only if that returns true.
 * checkFields has to come first, because the other checks take each tile number for a valid type.
 */
#include "WorldValidator.h"

#include "BitmapCheck.h"
#include "LevelFileCheck.h"
#include "WorldProof.h"
#include "common/BoxTests.h"
#include "common/Constants.h"
#include "common/SurfacePtr.h"
#include "sprites/BitmapFile.h"
#include "sprites/Sprite.h"
#include "world/SolidTiles.h"
#include "world/StartingItems.h"
#include "world/Tile.h"

namespace {

std::string areaName(int column, int row) {
    return "area (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

std::string at(int x, int y) {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

// Cells are numbered row by row, so the number tileColumns is column 0 of row 1.
std::string cellName(int k) {
    return "column " + std::to_string(k % game::tileColumns) + ", row " +
           std::to_string(k / game::tileColumns);
}

// Column and row must lie inside the map: a column past the end would give a cell of the next row.
bool walkable(const AreaPlan& area, int column, int row) {
    return !game::isSolidTileType(
        area.tiles[static_cast<std::size_t>(row * game::tileColumns + column)]);
}

// The checks on what the fields say, one world held in memory.
class WorldChecks {
  public:
    // Keeps references to all four arguments, so they have to outlive this object; the results go
    // straight into the caller's verdict.
    WorldChecks(const WorldPlan& world, const SpriteSizes& sizes, const std::string& where,
                WorldVerdict& verdict)
        : world(world), sizes(sizes), where(where), verdict(verdict) {}

    // True when every map holds tile types only, so the world can be walked.
    bool checkFields();
    // This and the two checks below are to run only after checkFields has returned true.
    void checkBorder();
    void checkPassages();
    void checkSprites();

  private:
    void problem(std::string text) { verdict.problems.push_back(std::move(text)); }
    void mark(int column, int row, SDL_Rect box) {
        verdict.marks.push_back({levelfiles::areaIndex(column, row), box});
    }
    // The prefix is put in front as it stands: run passes the directory with its slash, and an
    // empty one leaves the bare file name.
    std::string file(int column, int row, LevelFile kind) const {
        return where + levelfiles::fileName(column, row, kind);
    }

    const WorldPlan& world;
    const SpriteSizes& sizes;
    const std::string& where;
    WorldVerdict& verdict;
};

// Only a number that is no tile type makes the world unusable. Wrong counts are reported too, but
// the walk can still take place.
bool WorldChecks::checkFields() {
    bool usable = true;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaPlan& area = world.area(column, row);
            for (int k = 0; k < game::tileCount; ++k) {
                const int type = area.tiles[static_cast<std::size_t>(k)];
                if (type < 0 || type >= game::tileTypeCount) {
                    problem(file(column, row, LevelFile::Map) + ": cell " + std::to_string(k) +
                            " (" + cellName(k) + ") holds " + std::to_string(type) +
                            ", which is not a tile type (0.." +
                            std::to_string(game::tileTypeCount - 1) + ")");
                    mark(column, row, cellBox(k));
                    usable = false;
                }
            }
            // Counts that could not be read have no values to judge. The map of this area has been
            // checked by now, so only the count tests are skipped.
            if (area.counts.failed) {
                continue;
            }
            const int counts[3] = {area.counts.badGuys, area.counts.npcs, area.counts.itemSlots};
            const char* const what[3] = {"bad-guy", "NPC", "item-slot"};
            for (int i = 0; i < 3; ++i) {
                // Both ends are allowed: 0 and maxAreaCount pass, -1 and maxAreaCount + 1 are
                // reported.
                if (counts[i] < 0 || counts[i] > game::maxAreaCount) {
                    problem(file(column, row, LevelFile::Data) + ": the " + what[i] + " count " +
                            std::to_string(counts[i]) + " is outside 0.." +
                            std::to_string(game::maxAreaCount));
                }
            }
            // Only area (0,0) holds the starting items, so a low slot count elsewhere is no
            // problem.
            if (column == 0 && row == 0 && area.counts.itemSlots < startingItemCount) {
                problem(file(column, row, LevelFile::Data) + ": area (0,0) has " +
                        std::to_string(area.counts.itemSlots) + " item slots; all " +
                        std::to_string(startingItemCount) + " starting items need one each");
            }
        }
    }
    return usable;
}

// Goes through every area but tests only the sides that have no neighbour. A corner cell of the
// world belongs to two sides: if cell (0,0) of area (0,0) is open, it is reported once for the top
// and once for the left.
void WorldChecks::checkBorder() {
    // The world's outer edge: the top of the first row of areas, the bottom
    // of the last, the left of the first column and the right of the last.
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaPlan& area = world.area(column, row);
            // Takes the area and its place from the loops around it, so the calls below name only
            // the side and the cell.
            auto open = [&](const char* side, int tileColumn, int tileRow) {
                if (walkable(area, tileColumn, tileRow)) {
                    problem(areaName(column, row) + ": the world's " + side +
                            " border is open at column " + std::to_string(tileColumn) + ", row " +
                            std::to_string(tileRow) + "; the border must be walled");
                    mark(column, row, cellBox(tileRow * game::tileColumns + tileColumn));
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

void WorldChecks::checkPassages() {
    // The player leaves an area within one step of its edge and enters the
    // next at x 40 or 928 (y 40 or 569), where he covers the two tiles
    // nearest that edge. A passage is two tiles deep on both sides; where
    // one side is open and the other walled, he would enter inside a wall.
    const int last = game::tileColumns - 1;
    const int bottom = game::tileRows - 1;
    // Each pair of neighbours is visited once, from its western area, so the last column has no
    // pair of its own.
    for (int column = 0; column + 1 < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaPlan& west = world.area(column, row);
            const AreaPlan& east = world.area(column + 1, row);
            int passages = 0;
            for (int r = 0; r < game::tileRows; ++r) {
                // Both tiles next to the edge must be walkable for a side to count as open. If the
                // last tile is free but the one before it is solid, the side counts as closed, and
                // it matches a closed side opposite.
                const bool westOpen = walkable(west, last - 1, r) && walkable(west, last, r);
                const bool eastOpen = walkable(east, 0, r) && walkable(east, 1, r);
                passages += westOpen && eastOpen ? 1 : 0;
                // Two open or two closed sides agree; only a difference is reported, with a mark
                // on the edge cell of either area.
                if (westOpen != eastOpen) {
                    problem("the edge between " + areaName(column, row) + " and " +
                            areaName(column + 1, row) + " is open on the " +
                            (westOpen ? "west" : "east") + " side only at row " +
                            std::to_string(r) + "; passages must line up");
                    mark(column, row, cellBox(r * game::tileColumns + last));
                    mark(column + 1, row, cellBox(r * game::tileColumns));
                }
            }
            // Two edges that are walled all along agree in each row and pass the loop without a
            // line, so the missing connection has to be caught here. One matching row is enough.
            if (passages == 0) {
                problem("no passage leads from " + areaName(column, row) + " to " +
                        areaName(column + 1, row));
            }
        }
    }
    // The same test for areas above each other, with the roles of rows and columns exchanged: a
    // passage is now a column whose two tiles on either side of the edge are free.
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row + 1 < game::worldRows; ++row) {
            const AreaPlan& north = world.area(column, row);
            const AreaPlan& south = world.area(column, row + 1);
            int passages = 0;
            for (int c = 0; c < game::tileColumns; ++c) {
                const bool northOpen = walkable(north, c, bottom - 1) && walkable(north, c, bottom);
                const bool southOpen = walkable(south, c, 0) && walkable(south, c, 1);
                passages += northOpen && southOpen ? 1 : 0;
                if (northOpen != southOpen) {
                    problem("the edge between " + areaName(column, row) + " and " +
                            areaName(column, row + 1) + " is open on the " +
                            (northOpen ? "north" : "south") + " side only at column " +
                            std::to_string(c) + "; passages must line up");
                    mark(column, row, cellBox(bottom * game::tileColumns + c));
                    // Row 0 starts at cell 0, so the cell number in the southern area is the
                    // column itself.
                    mark(column, row + 1, cellBox(c));
                }
            }
            if (passages == 0) {
                problem("no passage leads from " + areaName(column, row) + " to " +
                        areaName(column, row + 1));
            }
        }
    }
}

// Places NPCs, items and player with drawnBox, as the walk does, so both judge the same boxes.
void WorldChecks::checkSprites() {
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaPlan& area = world.area(column, row);
            if (!area.hasNpc()) {
                continue;
            }
            // All NPCs of an area stand at one place: the first speaks for all.
            const SDL_Rect box = drawnBox(area.npc.x, area.npc.y, sizes.npc.w, sizes.npc.h);
            const int x = box.x;
            const int y = box.y;
            // The bound is tested first and the tiles only if it is kept, so an NPC gets one line
            // at most from this pair of tests.
            if (onPlayFieldBound(box)) {
                problem("the NPC of " + areaName(column, row) + " at " + at(x, y) +
                        " is on or beyond the play-field bound (x 1.." +
                        std::to_string(game::playFieldWidth - 1) + ", y 1.." +
                        std::to_string(game::playFieldHeight - 1) +
                        "): the player would bump into it everywhere");
                // met gives the number of a cell, and 0 is a valid one, so the test is for zero or
                // more.
                mark(column, row, box);
            } else if (const int k = SolidTiles::ofMap(area.tiles).met(box); k >= 0) {
                problem("the NPC of " + areaName(column, row) + " at " + at(x, y) +
                        " stands on a solid tile (" + cellName(k) + ")");
                mark(column, row, box);
            }
        }
    }

    const AreaPlan& start = world.area(0, 0);
    const SolidTiles startWalls = SolidTiles::ofMap(start.tiles);
    // Only items that find a slot are tested; the missing slots themselves are reported by
    // checkFields.
    for (int m = 0; m < startingItemsPlaced(start.counts.itemSlots); ++m) {
        const StartingItem& item = startingItems[m];
        const PictureSize& size = sizes.items[item.type];
        const SDL_Rect box = drawnBox(item.x, item.y, size.w, size.h);
        if (const int k = startWalls.met(box); k >= 0) {
            problem(std::string("the starting item ") + item.name + " at " + at(item.x, item.y) +
                    " lies on a solid tile (" + cellName(k) + ")");
            mark(0, 0, box);
        }
    }

    // This is the box the walk starts with, so a wall or NPC touching it gets a line of its own
    // here, apart from what the walk finds.
    const SDL_Rect player =
        drawnBox(game::playerStartX, game::playerStartY, sizes.player.w, sizes.player.h);
    if (const int k = startWalls.met(player); k >= 0) {
        problem("the player's start " + at(game::playerStartX, game::playerStartY) +
                " touches a solid tile (" + cellName(k) + ")");
        mark(0, 0, player);
    }
    if (start.hasNpc()) {
        const SDL_Rect npc = drawnBox(start.npc.x, start.npc.y, sizes.npc.w, sizes.npc.h);
        if (collides(npc, player)) {
            problem("the player's start " + at(game::playerStartX, game::playerStartY) +
                    " touches the NPC of area (0,0)");
            mark(0, 0, player);
        }
    }
}

}  // namespace

WorldValidator::WorldValidator(std::string directory) : directory(std::move(directory)) {}

// The lines come in a fixed order: level files, bitmaps, then the world in memory. The summary is
// cleared first, so a second run cannot show the one from before.
std::vector<std::string> WorldValidator::run() {
    std::vector<std::string> problems;
    about.clear();

    LevelFileCheck files(directory);
    files.check(problems);
    checkBitmaps(directory, problems);
    // The bitmaps have been checked by now, so their problems are in the list even when the maps
    // stop the run here.
    if (!files.mapsReadable()) {
        about = "the maps cannot be loaded, so the world was not walked";
        return problems;
    }
    const WorldVerdict verdict = check(levelfiles::readWorld(directory),
                                       SpriteSizes::fromDirectory(directory), directory + "/");
    problems.insert(problems.end(), verdict.problems.begin(), verdict.problems.end());
    about = verdict.summary;
    return problems;
}

// Does in one call what an editor spreads over many calls to advance. The proof is local, so the
// verdict is returned as a copy.
WorldVerdict WorldValidator::check(const WorldPlan& world, const SpriteSizes& sizes,
                                   const std::string& where) {
    WorldProof proof(world, sizes, where);
    proof.finish();
    return proof.verdict();
}

// True allows WorldProof to create the walk. False means that the verdict is already final, which
// is why both of those paths set the summary themselves.
bool WorldValidator::checkBeforeWalking(const WorldPlan& world, const SpriteSizes& sizes,
                                        const std::string& where, WorldVerdict& verdict) {
    // Gives each area its full number of cells before anything can return, so that reached can be
    // indexed even when no walk follows.
    for (auto& cells : verdict.reached) {
        cells.assign(game::tileCount, false);
    }
    WorldChecks checks(world, sizes, where, verdict);
    if (!checks.checkFields()) {
        verdict.summary = "the maps cannot be loaded, so the world was not walked";
        return false;
    }
    // The walk tests the player's box against walls and items, which needs a width and a height
    // above zero. Without them the three checks below are left out as well.
    if (sizes.player.w <= 0 || sizes.player.h <= 0) {
        verdict.problems.push_back(
            "the player has no size once drawn, so the world cannot be walked");
        verdict.summary = "walked 0 player positions in 0 of 6 areas";
        return false;
    }
    checks.checkBorder();
    checks.checkPassages();
    checks.checkSprites();
    return true;
}

SpriteSizes SpriteSizes::fromDirectory(const std::string& directory) {
    // A picture that cannot be loaded gives a default PictureSize instead of ending the run.
    const auto sizeOf = [&](const char* name) {
        const SurfacePtr picture = loadBitmapSayingWhy((directory + "/" + name).c_str());
        return picture ? PictureSize{picture->w, picture->h} : PictureSize{};
    };
    SpriteSizes sizes;
    sizes.player = sizeOf(game::playerBitmap);
    sizes.npc = sizeOf(game::npcBitmap);
    // StartingItem::type indexes this list, so the order has to stay weapon 0, health item 1, key
    // 2.
    sizes.items = {
        {sizeOf(game::weaponBitmap), sizeOf(game::healthItemBitmap), sizeOf(game::keyBitmap)}};
    return sizes;
}
