// Broken files around the game: each fault prints its own line, the game
// goes on (or refuses to start where the first map cannot be loaded), and
// nothing besides what the fault touches changes.

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"

using namespace testsupport;

namespace {

const char* const areaNames[] = {"00", "01", "10", "11", "20", "21"};

std::string areaLines(int index) {
    const char* name = areaNames[index];
    return std::string("setting up areadata ") + name[0] + "," + name[1] + "\n" +
           "Creating area data:\nFileName: level" + name + ".map\n";
}

std::string loadLines(const std::string& mapName) {
    return "Setting up tiles...\nMap filename: " + mapName + "Setting tiles from file: " + mapName +
           "\nMap filename: " + mapName;
}

const std::string startLines = "done!\nclipping tiles...done!\n";
const std::string mapFailure = "setUpTiles: Failed to read map file.\n";
const std::string dataFailure = "setAreaData: Failed to read data file.\n";
const std::string npcFailure = "setAreaData: Failed to read npc data file.\n";

int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

std::string withoutLine(std::string text, const std::string& line) {
    for (auto at = text.find(line); at != std::string::npos; at = text.find(line, at)) {
        text.erase(at, line.size());
    }
    return text;
}

// A map of `count` numbers, all `fill`, except one cell that holds `odd`.
std::string mapOf(int count, int fill, int oddCell = -1, const std::string& odd = "") {
    std::string map;
    for (int k = 0; k < count; ++k) {
        map += (k == oddCell ? odd : std::to_string(fill)) + (k % 20 == 19 ? "\n" : " ");
    }
    return map;
}

// Puts a directory where a file was: it opens, but nothing can be read
// from it. (Tests run as root, who reads files whatever their permissions.)
void makeUnreadable(const std::string& name) {
    std::remove(name.c_str());
    makeDirectory(name);
}

// Runs the real game binary in the working directory. A game that starts
// instead of refusing is stopped after a while (status 124).
ProgramRun runProgram() {
    const std::string command =
        std::string("timeout 20 env SDL_VIDEODRIVER=dummy ") + OSTRAVEL_BINARY + " 2>/dev/null";
    return runCommand(command);
}

}  // namespace

class BadInputTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
    }

    // The console of a start-up from the empty world that prints no fault,
    // but for the lines given for area `index`: after its first line, and
    // after its last.
    static std::string quietStart(int index = -1, const std::string& afterHeader = "",
                                  const std::string& afterRecord = "") {
        std::string lines;
        for (int area = 0; area < 6; ++area) {
            const std::string own = areaLines(area);
            const std::size_t header = own.find('\n') + 1;
            lines += area == index
                         ? own.substr(0, header) + afterHeader + own.substr(header) + afterRecord
                         : own;
        }
        return lines + startLines + loadLines("level00.map") + "Done!\n";
    }
};

TEST_F(BadInputTest, EveryBitmapMissingOrUnreadableAtStartIsReportedAndTheGameGoesOn) {
    // The village with its eight items and an NPC; a bad guy next door.
    writeTextFile("level00.dat", "0 1 8\n");
    writeTextFile("level00.npc", "300 300 Hi\n");
    writeTextFile("level10.dat", "1 0 0\n");

    startEngine();
    const std::string reference = console();
    ASSERT_EQ(occurrences(reference, "Unable"), 0) << reference;
    game.reset();

    struct Case {
        const char* bitmap;
        int loads;  // sprites built from it during the start-up
    };
    const Case cases[] = {
        {"tile.bmp", 1},
        // Collision indicator, the village's 8 empty slots, the player's 5.
        {"test.bmp", 14},
        {"player.bmp", 1},
        {"projectile.bmp", 1},
        {"badguy.bmp", 1},
        {"npc.bmp", 1},
        // Each starting item is built once by the village and once more by
        // its inventory.
        {"weapon.bmp", 2},
        {"key.bmp", 2},
        {"health_item.bmp", 12},
    };
    for (const Case& c : cases) {
        for (const bool unreadable : {false, true}) {
            if (!unreadable && std::string(c.bitmap) == "player.bmp") {
                continue;  // EngineLifecycleTest starts without player.bmp
            }
            SCOPED_TRACE(std::string(c.bitmap) + (unreadable ? " unreadable" : " missing"));
            writeAllBitmaps();
            std::remove(c.bitmap);
            if (unreadable) {
                makeDirectory(c.bitmap);
            }
            const std::string failure = std::string("Sprite Constructor: Unable to load bitmap: ") +
                                        (unreadable ? "Error reading from datastream"
                                                    : std::string("Couldn't open ") + c.bitmap) +
                                        "\n";

            Engine& e = startEngine();
            const std::string out = console();
            EXPECT_FALSE(e.error);
            EXPECT_EQ(occurrences(out, failure), c.loads);
            EXPECT_EQ(withoutLine(out, failure), reference);

            // Play on: walk to the pistol, arm and fire, list the inventory.
            holdKey(SDLK_LEFT);
            runFrames(19);
            holdKey(SDLK_LEFT, false);
            EXPECT_EQ(e.player->x, 275);
            EXPECT_EQ(e.player->y, 55);
            pressKey(SDLK_w);
            pressKey(SDLK_SPACE);
            pressKey(SDLK_i);
            runFrames(3);
            EXPECT_NE(console().find("\n\n\nINVENTORY:\n--------------------\n"),
                      std::string::npos);
            EXPECT_FALSE(e.error);

            std::remove(c.bitmap);  // a directory too
            game.reset();
        }
    }
}

TEST_F(BadInputTest, FaultyFirstMapStopsTheStart) {
    struct Case {
        const char* what;
        std::string map;  // "<dir>" for a directory in its place
        int cellsRead;
    };
    const Case cases[] = {
        {"a short map", mapOf(259, 4), 259},
        {"a word in cell 30", mapOf(260, 4, 30, "grass"), 30},
        {"2^32 in cell 30", mapOf(260, 4, 30, "4294967296"), 30},
        {"-2^31-1 in cell 30", mapOf(260, 4, 30, "-2147483649"), 30},
        {"an empty map", "", 0},
        {"a directory", "<dir>", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.map == "<dir>") {
            makeUnreadable("level00.map");
        } else {
            writeTextFile("level00.map", c.map);
        }

        Engine& e = startEngine();
        EXPECT_TRUE(e.error);
        std::string expected;
        for (int area = 0; area < 6; ++area) {
            expected += areaLines(area);
        }
        EXPECT_EQ(console(), expected + startLines + loadLines("level00.map") + mapFailure +
                                 "Engine Constructor: Unable to set up tiles for map.\n");
        // The cells read before the fault got their tiles; no others exist.
        for (int k = 0; k < 260; ++k) {
            if (k < c.cellsRead) {
                ASSERT_NE(e.tiles[k], nullptr) << k;
                EXPECT_EQ(e.tiles[k]->type, 4) << k;
            } else {
                EXPECT_EQ(e.tiles[k], nullptr) << k;
            }
        }
        game.reset();

        // The program itself refuses to run: no frame, status -1.
        const ProgramRun run = runProgram();
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.output, expected + startLines + loadLines("level00.map") + mapFailure +
                                  "Engine Constructor: Unable to set up tiles for map.\n"
                                  "Game Engine has encountered an unrecoverable error.\n"
                                  "Application terminated.\n");
        std::remove("level00.map");
    }
}

TEST_F(BadInputTest, DataCountBeyondThirtyTwoBitsEndsTheCounts) {
    writeTextFile("level11.npc", "500 300 Hey\n");
    struct Case {
        std::string data;
        int badGuys, npcs, itemSlots;
    };
    const Case cases[] = {
        {"1 2147483648 5\n", 1, 0, 0},
        // Cut to 32 bits this would read as 1.
        {"1 4294967297 5\n", 1, 0, 0},
        {"2 1 -2147483649\n", 2, 1, 0},
        {"99999999999999999999 1 1\n", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        writeTextFile("level11.dat", c.data);
        Engine& e = startEngine();
        EXPECT_FALSE(e.error);
        EXPECT_EQ(console(), quietStart(3, dataFailure));
        const AreaData& area = *e.areas[3];
        EXPECT_EQ(area.getNumBadGuys(), c.badGuys);
        EXPECT_EQ(area.getNumNpcs(), c.npcs);
        EXPECT_EQ(area.getNumItemSlots(), c.itemSlots);
        EXPECT_EQ(area.items->getCapacity(), c.itemSlots);
        for (int index : {0, 1, 2, 4, 5}) {
            EXPECT_EQ(e.areas[index]->getNumBadGuys(), 0) << index;
            EXPECT_EQ(e.areas[index]->getNumItemSlots(), 0) << index;
        }

        // The game goes on in the first area.
        holdKey(SDLK_DOWN);
        runFrames(3);
        holdKey(SDLK_DOWN, false);
        EXPECT_EQ(e.player->y, 115);
        EXPECT_EQ(console(), "");
        game.reset();
    }
}

TEST_F(BadInputTest, NpcPositionThatIsAWordOrBeyondThirtyTwoBits) {
    writeTextFile("level00.dat", "0 2 0\n");
    struct Case {
        const char* record;
        int x, y;
    };
    const Case cases[] = {
        {"here 200 Hi\n", 0, 0},
        {"100 there Hi\n", 100, 0},
        {"4294967396 200 Hi\n", 0, 0},
        {"100 -2147483649 Hi\n", 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        writeTextFile("level00.npc", c.record);
        Engine& e = startEngine();
        EXPECT_FALSE(e.error);
        // Each of the two NPCs reads the file anew and reports it.
        EXPECT_EQ(console(), quietStart(0, "", npcFailure + npcFailure));
        for (int m = 0; m < 2; ++m) {
            const NPC& npc = *e.areas[0]->npcs[m];
            EXPECT_EQ(npc.x, c.x) << m;
            EXPECT_EQ(npc.y, c.y) << m;
            EXPECT_EQ(npc.getText(), "") << m;
        }

        // The game goes on. Standing on the play field's top edge, both
        // NPCs count as touched wherever the player is: both say their
        // empty text and the player cannot step.
        holdKey(SDLK_DOWN);
        runFrames(1);
        holdKey(SDLK_DOWN, false);
        EXPECT_EQ(console(), "NPC NUM : 0\nNPC TEXT: \nNPC NUM : 1\nNPC TEXT: \n");
        EXPECT_EQ(e.player->y, 55);
        game.reset();
    }
}

TEST_F(BadInputTest, RestartWithAnUnreadableOrShortFirstMapKeepsPlaying) {
    struct Case {
        const char* what;
        std::string map;
        int cellsRead;
    };
    const Case cases[] = {
        {"a directory", "<dir>", 0},
        {"a short map", mapOf(120, 7), 120},
        {"a word in cell 50", mapOf(260, 7, 50, "x"), 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTextFile("level00.map", uniformMap(3));
        Engine& e = startEngine();
        ASSERT_FALSE(e.error);
        console();
        if (c.map == "<dir>") {
            makeUnreadable("level00.map");
        } else {
            writeTextFile("level00.map", c.map);
        }

        pressKey(SDLK_r);
        runFrames(1);
        ASSERT_TRUE(restart);
        EXPECT_FALSE(e.restart());
        restart = false;
        EXPECT_FALSE(e.error);
        EXPECT_EQ(console(), "done!\n" + loadLines("level00.map") + mapFailure);
        for (int k = 0; k < 260; ++k) {
            ASSERT_NE(e.tiles[k], nullptr) << k;
            EXPECT_EQ(e.tiles[k]->type, k < c.cellsRead ? 7 : 3) << k;
        }

        // Frames go on with the fresh player.
        holdKey(SDLK_LEFT);
        runFrames(2);
        holdKey(SDLK_LEFT, false);
        EXPECT_EQ(e.player->x, 615);
        EXPECT_EQ(console(), "");
        game.reset();
        std::remove("level00.map");
    }
}

TEST_F(BadInputTest, AreaWithoutAReadableMapKeepsThePreviousTilesOnScreenAndBlocking) {
    // A wall in row 1 of the village, far left of where the player walks.
    const int wall = 23;  // x 150..200, y 50..100
    struct Case {
        const char* what;
        std::string map;  // "<none>" for no file, "<dir>" for a directory
        std::string ending;
    };
    const Case cases[] = {
        {"no map file", "<none>", ""},
        {"a directory", "<dir>", mapFailure},
        // Row 0 only: the wall's cell keeps the village's tile.
        {"a map of one row", mapOf(20, 9), mapFailure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeTextFile("level00.map", mapOf(260, 0, wall, "21"));
        std::remove("level10.map");
        if (c.map == "<dir>") {
            makeDirectory("level10.map");
        } else if (c.map != "<none>") {
            writeTextFile("level10.map", c.map);
        }
        Engine& e = startEngine();
        ASSERT_FALSE(e.error);
        console();

        // From (655, 55) to the right edge and into area (1, 0) at x 40.
        holdKey(SDLK_RIGHT);
        runFrames(16);
        ASSERT_EQ(e.player->screenX, 1);
        ASSERT_EQ(e.player->x, 40);
        EXPECT_EQ(console(), "moving player screen right\n" + loadLines("level10.map") + c.ending);
        EXPECT_FALSE(e.error);
        ASSERT_NE(e.tiles[wall], nullptr);
        EXPECT_EQ(e.tiles[wall]->type, 21);
        EXPECT_TRUE(sameColour(e.screen, 195, 95, tileColour(21)));

        // The village's wall stops him in the new area as well.
        runFrames(10);
        holdKey(SDLK_RIGHT, false);
        EXPECT_EQ(e.player->x, 120);
        EXPECT_EQ(e.player->screenX, 1);
        game.reset();
        std::remove("level10.map");
    }
}

// A word can hold any byte but the blanks that end it. Written as it is, a
// control character would drive the player's terminal (move the cursor,
// retitle the window, clear it, write the clipboard): the game writes each
// in caret form, and every other byte as it is.
TEST_F(BadInputTest, ControlCharactersInAWordReachTheConsoleInCaretForm) {
    struct Case {
        std::string word;
        std::string shown;
    };
    std::vector<Case> cases = {
        {"\x1b]0;title\x07", "^[]0;title^G"},
        {"\x1b[2J\x1b[H", "^[[2J^[[H"},
        {"\x1b]52;c;aGk=\x07", "^[]52;c;aGk=^G"},
        {"rub\x7fout", "rub^?out"},
        // Ordinary words, whatever their bytes, are written as they are.
        {"Gr\xc3\xbc\xc3\x9f_Gott!~^[", "Gr\xc3\xbc\xc3\x9f_Gott!~^["},
    };
    // Every control character that does not end a word.
    for (int c = 1; c < 0x20; ++c) {
        if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            continue;
        }
        cases.push_back({"a" + std::string(1, static_cast<char>(c)) + "b",
                         "a^" + std::string(1, static_cast<char>(c + 0x40)) + "b"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The person stands where the player starts: they meet every frame.
        writeTextFile("level00.dat", "0 1 0\n");
        writeTextFile("level00.npc", "650 60 " + c.word + "\n");
        Engine& e = startEngine();
        ASSERT_FALSE(e.error);
        ASSERT_EQ(e.areas[0]->npcs[0]->getText(), c.word);
        console();
        // The player's box takes its size when he is first drawn.
        runFrames(3);
        const std::string talk = "NPC NUM : 0\nNPC TEXT: " + c.shown + "\n";
        EXPECT_EQ(console(), talk + talk);
        game.reset();
    }
}
