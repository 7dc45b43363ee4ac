// The validator must catch each way a world can be broken. Every case
// starts from a copy of the shipped world, breaks one thing and expects the
// validator to name it.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BitmapFields.h"
#include "SDL.h"
#include "TestSupport.h"
#include "WorldValidator.h"
#include "world/LevelFiles.h"

namespace fs = std::filesystem;

namespace {

// A copy of the shipped world in a fresh temporary directory, which is the
// working directory while it lives.
class WorldCopy {
  public:
    // Copies only the files directly in the data directory, since fs::copy without the recursive
    // option skips subdirectories. The member dir is already constructed when this body runs, so
    // the target exists.
    WorldCopy() { fs::copy(OSTRAVEL_DATA_DIR, dir.path()); }

    std::string path(const std::string& name) const { return (root() / name).string(); }
    fs::path root() const { return dir.path(); }

    // Replaces the whole file. The method is const because it changes the directory and not the
    // object, which lets breakIt take a const WorldCopy.
    void write(const std::string& name, const std::string& content) const {
        testsupport::writeTextFile(path(name), content);
    }

    // Sets tiles of a map file, given as {column, row, type}.
    void setTiles(const std::string& map, std::vector<std::array<int, 3>> cells) const {
        // The map is read, changed and written back whole, so the other tiles keep their shipped
        // numbers. A failed ASSERT leaves only this function: the test goes on with the map
        // unchanged and is still marked as failed.
        const auto read = levelfiles::readMap(path(map));
        ASSERT_TRUE(read.file.found() && read.map.complete) << map;
        std::vector<int> numbers = read.map.numbers;
        for (const auto& [column, row, type] : cells) {
            // Cells run row by row, 20 to a row: {3, 2, 37} sets number 2 * 20 + 3 = 43. A cell
            // past the end of the map makes at() throw instead of writing outside the vector.
            numbers.at(static_cast<std::size_t>(row * 20 + column)) = type;
        }
        write(map, levelfiles::mapText(numbers));
    }

    // One flat colour will do, because the cases that use this depend only on the picture's size.
    void writeBitmap(const std::string& name, int w, int h) const {
        testsupport::writeBitmap(path(name), w, h, testsupport::Rgb{40, 120, 60});
    }

    // Damages four bitmaps in four ways: the reported 33-byte file, a
    // height of -2^31, a depth of 255 and pixels the file does not hold.
    void damageBitmaps() const {
        using bmpfields::picture;
        // Cut to 33 bytes, the file ends inside the usual 54 bytes of BMP headers. The
        // DamagedBitmaps case therefore expects a read error for it, not a complaint about its
        // height or depth.
        bmpfields::BitmapFields reported = picture(2048, 1, 24);
        reported.height = INT_MIN;
        reported.bitsPerPixel = 255;
        reported.keep = 33;
        write("player.bmp", bmpfields::toBytes(reported));
        bmpfields::BitmapFields upward = picture(20, 20, 24);
        // A negative height marks a BMP stored top row first, and a reader negates it to get the
        // row count. INT_MIN has no positive counterpart in an int, so this one must be refused as
        // too large.
        upward.height = INT_MIN;
        write("tile.bmp", bmpfields::toBytes(upward));
        bmpfields::BitmapFields deep = picture(4, 4, 32);
        deep.bitsPerPixel = 255;
        // Holds enough bytes for four rows at 255 bits a pixel, so the depth is what stops the
        // load and not a lack of data.
        deep.pixels = bmpfields::pattern(bmpfields::rowBytes(4, 255) * 4);
        write("badguy.bmp", bmpfields::toBytes(deep));
        bmpfields::BitmapFields hollow = picture(4, 4, 24);
        // The header now promises 4000 rows of 12000 bytes, 48 million in all, while the pixels
        // are still those of a 4 by 4 picture.
        hollow.width = 4000;
        hollow.height = 4000;
        write("npc.bmp", bmpfields::toBytes(hollow));
    }

  private:
    testsupport::TempDir dir;
};

std::vector<std::string> validate(const WorldCopy& world) {
    WorldValidator validator(world.root().string());
    return validator.run();
}

// One string, empty when there are no problems, so a failed comparison prints the whole report and
// not just a count.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) {
        text += problem + "\n";
    }
    return text;
}

// A case passes when each text in expected occurs somewhere in the report. Further problems are
// allowed, since one broken tile often causes several.
struct BrokenWorld {
    const char* name;
    std::function<void(const WorldCopy&)> breakIt;
    std::vector<const char*> expected;
};

// Test listings show the case by its name, not its bytes.
void PrintTo(const BrokenWorld& world, std::ostream* out) {
    *out << world.name;
}

class BrokenWorldTest : public ::testing::TestWithParam<BrokenWorld> {};

// Google Test builds the test's name from this, so each case needs a unique name of letters,
// digits or underscores, without spaces.
std::string caseName(const ::testing::TestParamInfo<BrokenWorld>& info) {
    return info.param.name;
}

}  // namespace

TEST(WorldValidatorTest, FindsNothingWrongWithTheShippedWorld) {
    WorldCopy world;
    EXPECT_EQ(joined(validate(world)), "");
}

TEST_P(BrokenWorldTest, NamesWhatIsBroken) {
    WorldCopy world;
    // The damage has to be on disk before validate runs, because the validator reads the directory
    // afresh.
    GetParam().breakIt(world);
    const std::string report = joined(validate(world));
    for (const char* expected : GetParam().expected) {
        EXPECT_NE(report.find(expected), std::string::npos)
            << "expected \"" << expected << "\" in:\n"
            << report;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWorldTest,
    ::testing::Values(
        BrokenWorld{"StartWalledIn",
                    [](const WorldCopy& w) {
                        // Tiles are 50 pixels wide, so the start (655, 55) lies in column 13, row
                        // 1. These walls close its left, right and lower sides, and the border row
                        // above closes the last one.
                        w.setTiles("level00.map", {{12, 1, 1}, {14, 1, 1}, {13, 2, 1}});
                    },
                    {"area (1,0) cannot be reached", "area (2,1) cannot be reached",
                     "PISTOL at (275, 75) cannot be picked up",
                     "NPC of area (0,0) at (705, 105) cannot be talked to"}},
        BrokenWorld{"StartInsideAWall",
                    [](const WorldCopy& w) {
                        w.setTiles("level00.map", {{13, 1, 1}});
                    },
                    {"the player's start (655, 55) touches a solid tile (column 13, row 1)"}},
        BrokenWorld{"EntryInsideAWallIsATrap",
                    [](const WorldCopy& w) {
                        // Closes area (1,0) at row 4 while area (0,0) stays open there, so the
                        // player can still cross into the wall. The trap message is expected in
                        // two pieces that leave the count of positions open.
                        w.setTiles("level10.map", {{0, 4, 21}, {1, 4, 21}});
                    },
                    {"area (1,0): ", " reachable position(s) are traps",
                     "open on the west side only at row 4"}},
        BrokenWorld{"OneWayEntryIsADeadEnd",
                    [](const WorldCopy& w) {
                        // The ten tiles ring columns 1 and 2, rows 4 to 6, just inside the west
                        // edge: column 0 on the left, column 3 on the right, row 3 above and row 7
                        // below. Whoever comes in from area (0,0) stays inside the ring.
                        w.setTiles("level10.map", {{0, 4, 23},
                                                   {0, 5, 23},
                                                   {0, 6, 23},
                                                   {1, 3, 23},
                                                   {2, 3, 23},
                                                   {3, 4, 23},
                                                   {3, 5, 23},
                                                   {3, 6, 23},
                                                   {1, 7, 23},
                                                   {2, 7, 23}});
                    },
                    {"the player can never get back to area (0,0)"}},
        BrokenWorld{"NpcOnTheBound",
                    [](const WorldCopy& w) { w.write("level01.npc", "0 100 Hello\n"); },
                    {"NPC of area (0,1) at (0, 100) is on or beyond the play-field bound"}},
        BrokenWorld{"NpcInTheLake",
                    [](const WorldCopy& w) { w.write("level01.npc", "60 110 Hello\n"); },
                    {"NPC of area (0,1) at (60, 110) stands on a solid tile"}},
        BrokenWorld{"NpcFencedOff",
                    [](const WorldCopy& w) {
                        // Both changes are needed: the NPC moves to column 16, row 9, and the new
                        // tile two rows above cuts that spot off.
                        w.setTiles("level00.map", {{16, 7, 26}});
                        w.write("level00.npc", "810 460 Hello\n");
                    },
                    {"NPC of area (0,0) at (810, 460) cannot be talked to"}},
        BrokenWorld{"NpcSaysASentence",
                    [](const WorldCopy& w) { w.write("level10.npc", "365 205 Two words\n"); },
                    {"level10.npc: holds more than one word"}},
        BrokenWorld{"ItemOnAWall",
                    [](const WorldCopy& w) {
                        w.setTiles("level00.map", {{9, 4, 1}});
                    },
                    {"MEDKIT at (475, 230) lies on a solid tile (column 9, row 4)"}},
        BrokenWorld{"TooFewItemSlots",
                    [](const WorldCopy& w) { w.write("level00.dat", "0 1 5\n"); },
                    {"area (0,0) has 5 item slots"}},
        BrokenWorld{"OpenWorldBorder",
                    [](const WorldCopy& w) {
                        w.setTiles("level00.map", {{0, 5, 0}});
                    },
                    {"the world's left border is open at column 0, row 5"}},
        BrokenWorld{"PassagesDoNotLineUp",
                    [](const WorldCopy& w) {
                        // Closes two columns of the passage in the lower area's top row. The
                        // expected text stops after column 5, so the rest of that line is not
                        // checked.
                        w.setTiles("level01.map", {{5, 0, 23}, {6, 0, 23}});
                    },
                    {"between area (0,0) and area (0,1) is open on the north side only at "
                     "column 5"}},
        BrokenWorld{"TileNumberOutOfRange",
                    [](const WorldCopy& w) {
                        w.setTiles("level11.map", {{3, 2, 37}});
                    },
                    {"level11.map: cell 43 (column 3, row 2) holds 37"}},
        BrokenWorld{"ShortMap",
                    [](const WorldCopy& w) {
                        const std::string text = testsupport::bytesOf(w.path("level20.map"));
                        // Cutting at the last space drops the final number, leaving 259 of the 20
                        // * 13 = 260.
                        w.write("level20.map", text.substr(0, text.rfind(' ')));
                    },
                    {"level20.map: holds 259 tile numbers"}},
        BrokenWorld{"PlayerTooWide",
                    [](const WorldCopy& w) {
                        // All three player pictures change together, so that only the size limit
                        // is broken and not the rule that they share one size. The width of 30 is
                        // one pixel over the limit, while the height of 28 is within it.
                        w.writeBitmap("player.bmp", 30, 28);
                        w.writeBitmap("player_hurt.bmp", 30, 28);
                        w.writeBitmap("player_dead.bmp", 30, 28);
                    },
                    {"player.bmp: is 30x28; wider or taller than 29 pixels"}},
        BrokenWorld{"HurtPictureOfAnotherSize",
                    [](const WorldCopy& w) { w.writeBitmap("player_hurt.bmp", 20, 20); },
                    {"player_hurt.bmp: is 20x20, player.bmp is 24x28"}},
        BrokenWorld{"DamagedBitmaps",
                    [](const WorldCopy& w) { w.damageBitmaps(); },
                    {"player.bmp: cannot be loaded: Error reading from datastream",
                     "tile.bmp: cannot be loaded: Width or height is too large",
                     "badguy.bmp: cannot be loaded: 255-bpp BMP images are not supported",
                     "npc.bmp: cannot be loaded: Error reading from datastream"}},
        BrokenWorld{"MissingBitmap",
                    [](const WorldCopy& w) { fs::remove(w.path("key.bmp")); },
                    {"key.bmp: cannot be loaded"}}),
    caseName);

// The world-map renderer draws a world of damaged bitmaps without them.
TEST(WorldMapTest, DrawsAWorldWithDamagedBitmaps) {
    WorldCopy world;
    world.damageBitmaps();
    const std::string command = std::string(OSTRAVEL_WORLDMAP) + " " + world.root().string() + " " +
                                world.path("map.bmp") + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    // The exit status alone would not show that a picture was written.
    EXPECT_TRUE(fs::exists(world.path("map.bmp")));
}

TEST(WorldValidatorTest, ChecksAWorldInMemoryWithoutAWindowADirectoryChangeOrAFile) {
    WorldCopy world;
    WorldPlan levels = levelfiles::readWorld(world.root().string());
    // The sizes are loaded beforehand because check is given only values and opens no bitmap
    // itself.
    const SpriteSizes sizes = SpriteSizes::fromDirectory(world.root().string());
    // An edit not saved: wall in the player's start.
    levels.area(0, 0).tiles[1 * 20 + 13] = 1;

    const fs::path before = fs::current_path();
    // A default-constructed directory_iterator is the end, so this counts the entries. It shows a
    // file added or removed, but not one rewritten in place.
    const auto filesBefore = std::distance(fs::directory_iterator(world.root()), {});
    const WorldVerdict verdict = WorldValidator::check(levels, sizes);
    EXPECT_EQ(SDL_GetVideoSurface(), nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(fs::current_path(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(world.root()), {}), filesBefore);

    EXPECT_NE(joined(verdict.problems)
                  .find("the player's start (655, 55) touches a solid tile (column 13, row 1)"),
              std::string::npos)
        << joined(verdict.problems);
    // The same world on disk gives the same problems.
    world.setTiles("level00.map", {{13, 1, 1}});
    // The prefix makes the in-memory check name its files as the run on the directory does;
    // without it the two reports could differ in their file names alone.
    EXPECT_EQ(joined(validate(world)),
              joined(WorldValidator::check(levels, sizes, world.root().string() + "/").problems));
}

TEST(WorldValidatorTest, TheVerdictShowsWhereThePlayerCanGoAndWhereTheProblemsAre) {
    WorldCopy world;
    WorldPlan levels = levelfiles::readWorld(world.root().string());
    const SpriteSizes sizes = SpriteSizes::fromDirectory(world.root().string());
    const WorldVerdict sound = WorldValidator::check(levels, sizes);
    EXPECT_EQ(sound.problems.size(), 0u);
    EXPECT_TRUE(sound.marks.empty());
    // The exact count pins the walk on the shipped world, so a change to its maps, the player's
    // picture or the movement rules can alter it.
    EXPECT_EQ(sound.summary, "walked 10740 player positions in 6 of 6 areas");
    for (const auto& cells : sound.reached) {
        EXPECT_GT(std::count(cells.begin(), cells.end(), true), 0);
    }
    // The player's start cell is reached; a border wall never is.
    EXPECT_TRUE(sound.reached[0][1 * 20 + 13]);
    EXPECT_FALSE(sound.reached[0][0]);

    // Wall the start in: every other area goes dark and the pistol is framed.
    for (auto [column, row] : {std::pair{12, 1}, {14, 1}, {13, 2}}) {
        levels.area(0, 0).tiles[static_cast<std::size_t>(row * 20 + column)] = 1;
    }
    const WorldVerdict walledIn = WorldValidator::check(levels, sizes);
    // Areas are numbered column * 2 + row, so 0 is the starting area (0,0) and 1 to 5 are all the
    // others.
    for (int area = 1; area < 6; ++area) {
        EXPECT_EQ(std::count(walledIn.reached[area].begin(), walledIn.reached[area].end(), true),
                  0);
    }
    const auto pistol =
        std::find_if(walledIn.marks.begin(), walledIn.marks.end(), [](const WorldMark& mark) {
            // Matches the mark by its area and top left corner; the box's width and height are
            // left unchecked.
            return mark.area == 0 && mark.box.x == 275 && mark.box.y == 75;
        });
    EXPECT_NE(pistol, walledIn.marks.end());
}

// A person's word with control characters is named, and shown in caret
// form: the validator's output can never drive a terminal.
TEST(WorldValidatorTest, NamesAWordWithControlCharactersAndNeverWritesThem) {
    WorldCopy world;
    // The word has no spaces, so it does not break the one-word rule as well. On a terminal its
    // sequences would set the window title and clear the screen.
    world.write("level00.npc", "705 105 Hi\x1b]0;owned\x07\x1b[2J\x7f\n");
    // The dot works because the copy is the working directory, and it gives the ./ in the expected
    // file name. Joining stderr to stdout puts both under the checks below.
    const testsupport::ProgramRun run =
        testsupport::runCommand(std::string(OSTRAVEL_VALIDATOR) + " . 2>&1");
    EXPECT_EQ(run.status, 1);
    // Caret form flips bit 0x40 of the character: 0x1b becomes ^[, 0x07 becomes ^G and 0x7f
    // becomes ^?. In ^[[2J the second bracket is the word's own.
    EXPECT_NE(run.output.find("validator: ./level00.npc: the word \"Hi^[]0;owned^G^[[2J^?\" holds "
                              "control characters; the game prints them as shown here\n"),
              std::string::npos)
        << run.output;
    for (const char c : run.output) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the comparison
        // without the cast.
        EXPECT_TRUE(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f))
            << static_cast<int>(c);
    }
}
