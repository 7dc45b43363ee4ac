// The level files: what the editor and the tools write is what the game
// reads back, field for field, and the shipped world survives a load and a
// save unchanged to the byte.

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "TestSupport.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "world/LevelFiles.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// A word the game's reader takes back whole: 1 to 254 printable characters
// other than white space.
std::string randomWord(std::mt19937& random) {
    // Starts at 1 because a record without a word reads back as failed.
    std::uniform_int_distribution<int> length(1, static_cast<int>(npcTextLength));
    // In ASCII this range holds every printable character except the space, at which the reader
    // would end the word.
    std::uniform_int_distribution<int> character('!', '~');
    std::string word(static_cast<std::size_t>(length(random)), 'x');
    for (char& c : word) {
        c = static_cast<char>(character(random));
    }
    return word;
}

// A world with every field random; `tiles` and `counts` bound what the map
// cells and the three counts may hold.
WorldPlan randomWorld(std::mt19937& random, std::uniform_int_distribution<int> tiles,
                      std::uniform_int_distribution<int> counts) {
    // Reaches below zero on purpose: the files must keep a negative position, while the game moves
    // it to 0.
    std::uniform_int_distribution<int> position(-50, 2000);
    WorldPlan world;
    for (AreaPlan& area : world.areas) {
        for (int& tile : area.tiles) {
            tile = tiles(random);
        }
        area.counts = {counts(random), counts(random), counts(random), false};
        area.npc = {position(random), position(random), randomWord(random), false};
    }
    return world;
}

// Compares field by field, so that a failure names the field, and the trace adds the world and the
// area.
void expectSameFields(const WorldPlan& written, const WorldPlan& read, int seed) {
    for (int area = 0; area < game::areaCount; ++area) {
        SCOPED_TRACE("world " + std::to_string(seed) + ", area " + std::to_string(area));
        const AreaPlan& w = written.areas[area];
        const AreaPlan& r = read.areas[area];
        // Checked on the read side only, where the flags tell that each of the area's three files
        // held everything it should.
        EXPECT_TRUE(r.mapInFull && r.dataInFull && r.npcInFull);
        EXPECT_EQ(r.tiles, w.tiles);
        EXPECT_EQ(r.counts.badGuys, w.counts.badGuys);
        EXPECT_EQ(r.counts.npcs, w.counts.npcs);
        EXPECT_EQ(r.counts.itemSlots, w.counts.itemSlots);
        EXPECT_EQ(r.npc.x, w.npc.x);
        EXPECT_EQ(r.npc.y, w.npc.y);
        EXPECT_EQ(r.npc.text, w.npc.text);
    }
}

}  // namespace

TEST(LevelFilesTest, LoadingAndSavingTheShippedWorldChangesNoByte) {
    TempDir dir;
    const fs::path shipped = OSTRAVEL_DATA_DIR;
    const WorldPlan world = levelfiles::readWorld(shipped.string());
    std::string error;
    ASSERT_TRUE(levelfiles::writeWorld(dir.path(), world, error)) << error;
    int files = 0;
    // Walks the written directory, so a file that was never written goes unnoticed here; the count
    // after the loop catches it.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const fs::path name = entry.path().filename();
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(shipped / name)) << name;
        ++files;
    }
    EXPECT_EQ(files, 18);
}

TEST(LevelFilesTest, RandomWorldsReadBackFieldForField) {
    TempDir dir;
    // A fixed seed repeats the same sequence of worlds on every run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(12);
    // Despite its name, this counter seeds nothing. It labels the world in messages, while the one
    // generator runs on from round to round.
    for (int seed = 0; seed < 150; ++seed) {
        // Any 32-bit number: the files keep what they are given, in range or not.
        const WorldPlan world =
            randomWorld(random, std::uniform_int_distribution<int>(INT_MIN, INT_MAX),
                        std::uniform_int_distribution<int>(INT_MIN, INT_MAX));
        std::string error;
        // The directory is reused, so each write must replace the files of the previous world.
        ASSERT_TRUE(levelfiles::writeWorld(dir.path(), world, error)) << error;
        expectSameFields(world, levelfiles::readWorld(dir.path()), seed);
    }
}

class SavedWorldInTheGameTest : public GameTest {};

TEST_F(SavedWorldInTheGameTest, TheGameBuildsRandomSavedWorldsFieldForField) {
    writeAllBitmaps();
    std::mt19937 random(34);
    for (int seed = 0; seed < 25; ++seed) {
        // Narrower ranges than in the file test, because the engine turns these numbers into tiles
        // and characters: types from 0 to 36 and at most 4 of each count.
        const WorldPlan world = randomWorld(random, std::uniform_int_distribution<int>(0, 36),
                                            std::uniform_int_distribution<int>(0, 4));
        std::string error;
        ASSERT_TRUE(levelfiles::writeWorld(dir->path(), world, error)) << error;
        // The world has to be on disk by now, since the areas are compared straight after the
        // start.
        Engine& e = startEngine();
        ASSERT_FALSE(e.error);
        for (int column = 0; column < game::worldColumns; ++column) {
            for (int row = 0; row < game::worldRows; ++row) {
                SCOPED_TRACE("world " + std::to_string(seed) + ", area " + std::to_string(column) +
                             "," + std::to_string(row));
                const AreaPlan& saved = world.area(column, row);
                const AreaData& area = *e.areas[levelfiles::areaIndex(column, row)];
                EXPECT_EQ(area.getNumBadGuys(), saved.counts.badGuys);
                EXPECT_EQ(area.getNumNpcs(), saved.counts.npcs);
                EXPECT_EQ(area.getNumItemSlots(), saved.counts.itemSlots);
                // An area has a single NPC record, so all its NPCs share one position and one
                // text. With a count of 3, three equal NPCs are expected; with 0, the record is
                // not compared at all.
                for (int m = 0; m < area.getNumNpcs(); ++m) {
                    // Negative coordinates become 0 in the game: a saved -50 is expected as 0, a
                    // saved 700 stays 700.
                    EXPECT_EQ(area.npcs[m]->x, std::max(0, saved.npc.x));
                    EXPECT_EQ(area.npcs[m]->y, std::max(0, saved.npc.y));
                    EXPECT_EQ(area.npcs[m]->getText(), saved.npc.text);
                }
                // setUpTiles() builds the screen the player stands on, so the player must be moved
                // before the call.
                e.player->screenX = column;
                e.player->screenY = row;
                ASSERT_TRUE(e.setUpTiles());
                for (int k = 0; k < game::tileCount; ++k) {
                    // Stops at the first wrong cell, as one misplaced number would shift all the
                    // cells after it.
                    ASSERT_EQ(e.tiles[k]->type, saved.tiles[k]) << "cell " << k;
                }
            }
        }
        // Drops what this engine printed, so that it does not pile up over the rounds.
        console();
    }
}

TEST(LevelFilesTest, TheWrittenLayoutIsTheShippedOne) {
    // All ones but for the second cell and the last, which show the column width and the end of
    // the text.
    std::vector<int> tiles(game::tileCount, 1);
    tiles[1] = 23;
    tiles[259] = 5;
    const std::string map = levelfiles::mapText(tiles);
    // Each number is padded to two characters and followed by a space, so seven cells take 7 * 3 =
    // 21 characters.
    EXPECT_EQ(map.substr(0, 21), " 1 23  1  1  1  1  1 ");
    // 260 cells in 13 lines make 20 cells a line.
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), 13);
    // The last number is followed directly by the line end, with no space between them.
    EXPECT_EQ(map.substr(map.size() - 6), " 1  5\n");
    EXPECT_EQ(levelfiles::dataText({0, 1, 8, false}), "0 1 8\n");
    EXPECT_EQ(levelfiles::npcText({705, 105, "Welcome!", false}), "705 105 Welcome!\n");
    EXPECT_EQ(levelfiles::fileName(2, 1, LevelFile::Npc), "level21.npc");
    EXPECT_EQ(levelfiles::areaIndex(2, 1), 5);
}
