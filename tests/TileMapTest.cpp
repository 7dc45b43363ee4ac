#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "HeapCount.h"
#include "TestSupport.h"
#include "engine/Engine.h"
#include "shell/Input.h"
#include "world/Tile.h"

using namespace testsupport;

namespace {

// A map file whose cell k holds typeOf(k), as 13 lines of 20 numbers.
std::string mapOf(const std::function<std::string(int)>& typeOf) {
    std::string map;
    for (int k = 0; k < 260; ++k) {
        map += typeOf(k) + (k % 20 == 19 ? "\n" : " ");
    }
    return map;
}

std::string mapWith(int fill, const std::map<int, std::string>& cells) {
    return mapOf([&](int k) {
        const auto cell = cells.find(k);
        return cell != cells.end() ? cell->second : std::to_string(fill);
    });
}

std::string loadLines(const std::string& mapName) {
    return "Setting up tiles...\nMap filename: " + mapName + "Setting tiles from file: " + mapName +
           "\nMap filename: " + mapName;
}

// A pixel of cell k on screen, near its bottom-right corner, where the
// player walking along the top half of the row does not cover it.
int cellX(int k) {
    return 50 * (k % 20) + 45;
}
int cellY(int k) {
    return 50 * (k / 20) + 45;
}

}  // namespace

class TileMapTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
    }

    void drawScene(Engine& e) {
        e.clearScreen();
        e.drawTiles();
    }

    // Puts the player somewhere and lets the next frames draw him, so that
    // his box has its size for the collision tests.
    void placePlayer(Engine& e, int x, int y) {
        e.player->setPosition(x, y);
        runFrames(1);
        e.player->setPosition(x, y);
    }
};

TEST_F(TileMapTest, ClipsCutTheSheetIntoTwoRowsOfFiftyPixelSquares) {
    Engine& e = startEngine();
    console();
    e.clipTiles();
    EXPECT_EQ(console(), "clipping tiles...done!\n");

    struct Case {
        int clip, x, y;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{1, 50, 0}, Case{19, 950, 0}, Case{20, 0, 50},
                          Case{21, 50, 50}, Case{36, 800, 50}}) {
        SCOPED_TRACE("clip " + std::to_string(c.clip));
        const SDL_Rect& clip = *e.clips[c.clip];
        EXPECT_EQ(clip.x, c.x);
        EXPECT_EQ(clip.y, c.y);
        EXPECT_EQ(clip.w, 50);
        EXPECT_EQ(clip.h, 50);
    }
    for (int i = 0; i < 37; ++i) {
        EXPECT_EQ(e.clips[i]->x, 50 * (i % 20)) << i;
        EXPECT_EQ(e.clips[i]->y, 50 * (i / 20)) << i;
    }
}

TEST_F(TileMapTest, TilesLieInReadingOrderAndShowTheirClip) {
    writeTextFile("level00.map", mapOf([](int k) { return std::to_string(k % 37); }));
    Engine& e = startEngine();
    ASSERT_FALSE(e.error);

    struct Case {
        int slot, x, y;
    };
    for (const Case& c : {Case{0, 0, 0}, Case{19, 950, 0}, Case{20, 0, 50}, Case{259, 950, 600}}) {
        EXPECT_EQ(e.tiles[c.slot]->box.x, c.x) << c.slot;
        EXPECT_EQ(e.tiles[c.slot]->box.y, c.y) << c.slot;
    }

    drawScene(e);
    for (int k = 0; k < 260; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        const Tile& tile = *e.tiles[k];
        EXPECT_EQ(tile.type, k % 37);
        EXPECT_EQ(tile.box.x, 50 * (k % 20));
        EXPECT_EQ(tile.box.y, 50 * (k / 20));
        // The blit leaves a box on screen as it was.
        EXPECT_EQ(tile.box.w, 50);
        EXPECT_EQ(tile.box.h, 50);
        const Rgb colour = tileColour(k % 37);
        EXPECT_TRUE(sameColour(e.screen, cellX(k), cellY(k), colour));
        EXPECT_TRUE(sameColour(e.screen, tile.box.x, tile.box.y, colour));
        EXPECT_TRUE(sameColour(e.screen, tile.box.x + 49, tile.box.y + 49, colour));
    }
    // Beyond the grid the screen stays clear.
    EXPECT_TRUE(sameColour(e.screen, 1000, 10, Rgb{0, 0, 0}));
    EXPECT_TRUE(sameColour(e.screen, 10, 650, Rgb{0, 0, 0}));

    const Tile corner(950, 600, 7);
    EXPECT_EQ(corner.box.x, 950);
    EXPECT_EQ(corner.box.y, 600);
    EXPECT_EQ(corner.box.w, 50);
    EXPECT_EQ(corner.box.h, 50);
    EXPECT_EQ(corner.type, 7);
}

// A world may bring a sheet with more art to the right of the clips, as wide
// as SDL 1.2 loads: the game starts on it, cuts the same clips and plays.
TEST_F(TileMapTest, ASheetWithArtBeyondTheClipsPlays) {
    writeTileSheet(5000);
    writeTextFile("level00.map",
                  mapOf([](int k) { return std::to_string(k % 21 == 1 ? 0 : k % 21); }));
    Engine& e = startEngine();
    ASSERT_FALSE(e.error);
    EXPECT_EQ(console().find("Unable to load bitmap"), std::string::npos);
    ASSERT_NE(e.tileSheet->getImage(), nullptr);
    EXPECT_EQ(e.tileSheet->getImage()->w, 5000);

    holdKey(SDLK_DOWN);
    runFrames(3);
    holdKey(SDLK_DOWN, false);
    EXPECT_GT(e.player->y, 55);
    drawScene(e);
    for (int k : {0, 2, 20, 41, 259}) {
        EXPECT_TRUE(sameColour(e.screen, cellX(k), cellY(k), tileColour(k % 21 == 1 ? 0 : k % 21)))
            << "slot " << k;
    }
}

TEST_F(TileMapTest, MapFileFaultsReplaceTheCellsReadBeforeThem) {
    const std::string numbers259 = mapOf([](int k) { return k < 259 ? "5" : ""; });
    std::string oneLine;
    for (int k = 0; k < 260; ++k) {
        oneLine += std::string("5") + (k % 3 == 0 ? "\t" : k % 3 == 1 ? "   " : " ");
    }
    struct Case {
        const char* what;
        int column, row;
        std::string content;  // the map file; a directory when "<dir>", none when "<none>"
        bool loaded;
        int newCells;  // cells 0..newCells-1 take type 5, the rest keep type 0
        std::string ending;
    };
    const std::string done = "Done!\n";
    const std::string failed = "setUpTiles: Failed to read map file.\n";
    const Case cases[] = {
        {"a full map", 1, 0, mapWith(5, {}), true, 260, done},
        {"text after the last cell", 1, 0, mapWith(5, {}) + "trees 7 and 8\n", true, 260, done},
        {"one line of tabs and runs of blanks", 1, 0, oneLine, true, 260, done},
        {"a short map", 1, 0, numbers259, false, 259, failed},
        {"a word in cell 100", 1, 0, mapWith(5, {{100, "rock"}}), false, 100, failed},
        {"a number glued to a letter in cell 100", 1, 0, mapWith(5, {{100, "5x"}}), false, 101,
         failed},
        {"a number too large in cell 100", 1, 0, mapWith(5, {{100, "2147483648"}}), false, 100,
         failed},
        {"an empty file", 1, 0, "", false, 0, failed},
        {"a directory", 1, 1, "<dir>", false, 0, failed},
        {"no map file", 2, 0, "<none>", false, 0, ""},
    };

    Engine& e = startEngine();
    ASSERT_FALSE(e.error);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the all-0 first area.
        e.player->screenX = 0;
        e.player->screenY = 0;
        ASSERT_TRUE(e.setUpTiles());
        console();

        const std::string name =
            "level" + std::to_string(c.column) + std::to_string(c.row) + ".map";
        std::remove(name.c_str());
        if (c.content == "<dir>") {
            makeDirectory(name);
        } else if (c.content != "<none>") {
            writeTextFile(name, c.content);
        }
        e.player->screenX = c.column;
        e.player->screenY = c.row;
        EXPECT_EQ(e.setUpTiles(), c.loaded);
        EXPECT_EQ(console(), loadLines(name) + c.ending);
        for (int k = 0; k < 260; ++k) {
            ASSERT_NE(e.tiles[k], nullptr) << k;
            ASSERT_EQ(e.tiles[k]->type, k < c.newCells ? 5 : 0) << "slot " << k;
            ASSERT_EQ(e.tiles[k]->box.x, 50 * (k % 20)) << k;
            ASSERT_EQ(e.tiles[k]->box.y, 50 * (k / 20)) << k;
        }
    }
}

TEST_F(TileMapTest, NumbersOutsideTheTileTypesLeaveTheCellAsItWas) {
    // Row 2 of the first area: a wall in cell 44, then cells that the map
    // cannot fill. The first load leaves them empty.
    writeTextFile("level00.map", mapWith(0, {{44, "21"}, {45, "37"}, {46, "-1"}}));
    writeTextFile("level10.map", mapWith(2, {{44, "37"}, {45, "3"}, {46, "-1"}, {47, "99"}}));
    writeTextFile("level00.dat", "1 0 0\n");  // a bad guy far away runs the wall tests too
    Engine& e = startEngine();
    ASSERT_FALSE(e.error);
    EXPECT_EQ(e.tiles[45], nullptr);
    EXPECT_EQ(e.tiles[46], nullptr);
    ASSERT_EQ(e.tiles[44]->type, 21);

    drawScene(e);
    EXPECT_TRUE(sameColour(e.screen, cellX(44), cellY(44), tileColour(21)));
    EXPECT_TRUE(sameColour(e.screen, cellX(45), cellY(45), Rgb{0, 0, 0}));
    EXPECT_TRUE(sameColour(e.screen, cellX(46), cellY(46), Rgb{0, 0, 0}));
    EXPECT_TRUE(sameColour(e.screen, cellX(47), cellY(47), tileColour(0)));

    // Walking left along row 2: over the empty cells, then into the wall.
    placePlayer(e, 360, 110);
    holdKey(SDLK_LEFT);
    runFrames(5);
    EXPECT_EQ(e.player->x, 260) << "an empty cell blocked the player";
    runFrames(1);
    EXPECT_EQ(e.player->x, 260) << "the wall did not block the player";
    holdKey(SDLK_LEFT, false);

    // The next area's map cannot fill cells 44, 46 and 47 either: they keep
    // what the first area put there, and the wall still blocks.
    e.player->screenX = 1;
    e.reloadMap = true;
    runFrames(1);
    console();
    EXPECT_FALSE(e.reloadMap);
    ASSERT_EQ(e.tiles[44]->type, 21);
    ASSERT_EQ(e.tiles[45]->type, 3);
    EXPECT_EQ(e.tiles[46], nullptr);
    ASSERT_EQ(e.tiles[47]->type, 0);
    ASSERT_EQ(e.tiles[48]->type, 2);
    EXPECT_TRUE(sameColour(e.screen, cellX(44), cellY(44), tileColour(21)));
    EXPECT_TRUE(sameColour(e.screen, cellX(45), cellY(45), tileColour(3)));
    EXPECT_TRUE(sameColour(e.screen, cellX(47), cellY(47), tileColour(0)));
    EXPECT_TRUE(sameColour(e.screen, cellX(48), cellY(48), tileColour(2)));

    placePlayer(e, 360, 110);
    holdKey(SDLK_LEFT);
    runFrames(6);
    EXPECT_EQ(e.player->x, 260) << "the first area's wall does not block in the second";
}

TEST_F(TileMapTest, WalkingBackAndForthBetweenTwoAreasKeepsOneFullSetOfTiles) {
    writeTextFile("level00.map", uniformMap(4));
    writeTextFile("level10.map", uniformMap(9));
    const long blocksBefore = liveHeapBlocks();
    Engine& e = startEngine();
    ASSERT_FALSE(e.error);
    e.player->setPosition(900, 300);
    console();
    // What the game holds once both areas have been shown.
    long blocksInPlay = -1;

    int crossings = 0;
    SDLKey heading = SDLK_RIGHT;
    for (int frame = 0; frame < 400; ++frame) {
        const int column = e.player->screenX;
        holdKey(SDLK_LEFT, heading == SDLK_LEFT);
        holdKey(SDLK_RIGHT, heading == SDLK_RIGHT);
        runFrames(1);
        // A replaced tile is gone at once: from the second crossing on, the
        // game holds as much after every frame as then.
        if (blocksInPlay >= 0) {
            ASSERT_EQ(liveHeapBlocks(), blocksInPlay) << "frame " << frame;
        } else if (crossings == 1 && e.player->screenX != column) {
            blocksInPlay = liveHeapBlocks();
        }
        const std::string lines = console();
        if (e.player->screenX != column) {
            ++crossings;
            heading = heading == SDLK_RIGHT ? SDLK_LEFT : SDLK_RIGHT;
            const std::string name = e.player->screenX == 1 ? "level10.map" : "level00.map";
            EXPECT_EQ(lines, std::string("moving player screen ") +
                                 (e.player->screenX == 1 ? "right" : "left") + "\n" +
                                 loadLines(name) + "Done!\n");
        } else {
            EXPECT_EQ(lines, "") << "tiles were loaded without an area change";
        }
        const int type = e.player->screenX == 1 ? 9 : 4;
        for (int k = 0; k < 260; ++k) {
            ASSERT_NE(e.tiles[k], nullptr);
            ASSERT_EQ(e.tiles[k]->type, type) << "frame " << frame << ", slot " << k;
        }
        EXPECT_TRUE(sameColour(e.screen, cellX(0), cellY(0), tileColour(type)));
    }
    EXPECT_GT(crossings, 100);
    game.reset();
    engine = nullptr;
    EXPECT_EQ(liveHeapBlocks(), blocksBefore);
}
