/*
 * Checks how the engine starts, restarts and ends, first with an Engine inside the test process,
 * then with the real game binary as a child process. The expected console text is joined from
 * shared pieces in the order the engine prints them, so a step that moves or drops out shows as a
 * text difference. The fixture writes a full set of bitmaps and world files, and a test removes or
 * rewrites what its case needs. Reading console() uses up the text so far, so a later check sees
 * only what came after.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "engine/Engine.h"

using namespace testsupport;

namespace {

// The two digits name the area and its files: "21" gives "2,1" and level21.map. The order here is
// also the order in Engine::areas, so area 2,1 has index 5.
std::string areaLines() {
    std::string lines;
    for (const char* area : {"00", "01", "10", "11", "20", "21"}) {
        lines += std::string("setting up areadata ") + area[0] + "," + area[1] + "\n";
        lines += std::string("Creating area data:\nFileName: level") + area + ".map\n";
    }
    return lines;
}

// The "Map filename" messages end without a newline, so the next message runs on in the same line.
const std::string tileLines =
    "Setting up tiles...\n"
    "Map filename: level00.mapSetting tiles from file: level00.map\n"
    "Map filename: level00.mapDone!\n";

const std::string refusal =
    "Game Engine has encountered an unrecoverable error.\nApplication terminated.\n";

// SDL's own words for a machine without a display: the one console text
// that differs between the libraries the game is tested on, SDL 1.2.15 and
// sdl12-compat (the SDL 1.2 API over SDL2, versions 1.2.50 and up). The
// game started by the test loads the same library as the test.
std::string noDisplayText() {
    // This asks the library loaded at run time, not the headers: patch 15 gives the second text,
    // patch 50 or more the first.
    return SDL_Linked_Version()->patch >= 50 ? "x11 not available" : "No available video device";
}

// Runs the real game binary in the working directory.
ProgramRun runProgram(const std::string& environment) {
    // The environment text goes in front as a command prefix. Dropping standard error leaves only
    // the game's own console text to compare.
    const std::string command = environment + " " + OSTRAVEL_BINARY + " 2>/dev/null";
    return runCommand(command);
}

}  // namespace

class EngineLifecycleTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
    }
};

TEST_F(EngineLifecycleTest, StartsUpInStepOrder) {
    Engine& e = startEngine();
    EXPECT_FALSE(e.error);
    EXPECT_FALSE(e.reloadMap);
    EXPECT_EQ(console(), areaLines() + "done!\nclipping tiles...done!\n" + tileLines);

    char* title = nullptr;
    char* icon = nullptr;
    SDL_WM_GetCaption(&title, &icon);
    EXPECT_STREQ(title, "Ostravel v0.085");
    EXPECT_STREQ(icon, "Ostravel v0.085");

    ASSERT_NE(e.screen, nullptr);
    EXPECT_EQ(e.screen->w, 1024);
    EXPECT_EQ(e.screen->h, 768);
    EXPECT_EQ(e.screen->format->BitsPerPixel, 16);

    // The standing sprites.
    EXPECT_TRUE(e.tileSheet->visible);
    EXPECT_EQ(e.tileSheet->x, 1);
    EXPECT_FALSE(e.collisionIndicator->visible);
    EXPECT_EQ(e.collisionIndicator->y, 1);
    EXPECT_EQ(e.player->x, 655);
    EXPECT_EQ(e.player->y, 55);
    for (auto& messenger : e.messengers) {
        ASSERT_NE(messenger, nullptr);
        EXPECT_FALSE(messenger->visible);
    }
    EXPECT_EQ(e.clips[36]->x, 800);
    // A map has 13 rows of 20 tiles, so 259 is the last index.
    EXPECT_NE(e.tiles[259], nullptr);
}

TEST_F(EngineLifecycleTest, MissingMapRefusesToStart) {
    std::remove("level00.map");
    Engine& e = startEngine();
    EXPECT_TRUE(e.error);
    // Tile setup stops before its "Done!" and newline, so the constructor's message follows on the
    // same line.
    EXPECT_EQ(console(), areaLines() +
                             "done!\nclipping tiles...done!\n"
                             "Setting up tiles...\n"
                             "Map filename: level00.mapSetting tiles from file: "
                             "level00.map\nMap filename: level00.map"
                             "Engine Constructor: Unable to set up tiles for map.\n");
}

TEST_F(EngineLifecycleTest, MissingPlayerBitmapStillStarts) {
    std::remove("player.bmp");
    Engine& e = startEngine();
    EXPECT_FALSE(e.error);
    // The player's picture is loaded after the areas and before the first "done!", which fixes
    // where the complaint stands.
    EXPECT_EQ(console(), areaLines() +
                             "Sprite Constructor: Unable to load bitmap: Couldn't open player.bmp\n"
                             "done!\nclipping tiles...done!\n" +
                             tileLines);
    EXPECT_EQ(e.player->getImage(), nullptr);
    // Drawing a pictureless player draws nothing and does not fail.
    e.clearScreen();
    e.drawTiles();
    e.drawSprites();
    e.flip();
}

TEST_F(EngineLifecycleTest, RestartGivesAFreshPlayerInTheFirstAreaAndKeepsTheAreas) {
    writeTextFile("level21.dat", "1 0 0\n");
    // Type 5 differs from the first area's type 0, so tiles[0] tells which map is loaded.
    writeTextFile("level21.map", uniformMap(5));
    Engine& e = startEngine();
    AreaData& far = *e.areas[5];
    ASSERT_EQ(far.getNumBadGuys(), 1);
    // A fresh bad guy would not have this health, so finding it after the restart shows the area
    // was kept.
    far.badGuys[0]->health = -5;

    e.player->screenX = 2;
    e.player->screenY = 1;
    e.player->setPosition(300, 300);
    e.player->health = 40;
    InventoryItem key("GRAVEYARD KEY", KEY, 0, 0, true);
    e.player->inventory->add(key);
    e.reloadMap = true;
    // With the player's screen at 2,1 and reloadMap set, update() loads that area's tiles. Without
    // this the restart would have no other map to come back from.
    e.update();
    EXPECT_EQ(e.tiles[0]->type, 5);
    console();

    EXPECT_TRUE(e.restart());
    EXPECT_EQ(console(), "done!\n" + tileLines);
    EXPECT_EQ(e.player->screenX, 0);
    EXPECT_EQ(e.player->screenY, 0);
    EXPECT_EQ(e.player->x, 655);
    EXPECT_EQ(e.player->y, 55);
    EXPECT_EQ(e.player->health, 100);
    EXPECT_EQ(e.player->inventory->get(0)->type, EMPTY);
    EXPECT_EQ(e.tiles[0]->type, 0);
    // The areas were not rebuilt: the killed bad guy is still dead.
    EXPECT_EQ(e.areas[5].get(), &far);
    EXPECT_EQ(far.badGuys[0]->health, -5);
    EXPECT_TRUE(e.reloadMap == false);
}

TEST_F(EngineLifecycleTest, RestartWithTheFirstMapGoneKeepsPlaying) {
    Engine& e = startEngine();
    console();
    std::remove("level00.map");
    // Unlike in the constructor, a missing map here makes the call return false but leaves error
    // unset, and the tiles still exist.
    EXPECT_FALSE(e.restart());
    EXPECT_FALSE(e.error);
    EXPECT_EQ(console(),
              "done!\nSetting up tiles...\n"
              "Map filename: level00.mapSetting tiles from file: level00.map\n"
              "Map filename: level00.map");
    EXPECT_NE(e.tiles[0], nullptr);
}

TEST_F(EngineLifecycleTest, ClearScreenPaintsBlack) {
    Engine& e = startEngine();
    // White first, so that black in both corners can only come from clearScreen().
    SDL_FillRect(e.screen, nullptr, SDL_MapRGB(e.screen->format, 255, 255, 255));
    e.clearScreen();
    EXPECT_TRUE(sameColour(e.screen, 0, 0, Rgb{0, 0, 0}));
    EXPECT_TRUE(sameColour(e.screen, 1023, 767, Rgb{0, 0, 0}));
}

// The real program, as a player starts it.

TEST_F(EngineLifecycleTest, ProgramWithoutADisplayRefusesWithStatus255) {
    // Naming the x11 driver and removing DISPLAY makes SDL fail even on a machine that has a
    // display.
    const ProgramRun run = runProgram("env -u DISPLAY SDL_VIDEODRIVER=x11");
    EXPECT_EQ(run.status, 255);
    // The constructor carries on after both SDL failures and still sets up areas and tiles; the
    // refusal comes last.
    EXPECT_EQ(run.output,
              "Engine Constructor: Unable to init SDL: " + noDisplayText() +
                  "\nEngine Constructor: Unable to set 1024 by 768 video: " + noDisplayText() +
                  "\n" + areaLines() + "done!\nclipping tiles...done!\n" + tileLines + refusal);
}

TEST_F(EngineLifecycleTest, ProgramWithoutTheFirstMapRefusesWithStatus255) {
    std::remove("level00.map");
    // The dummy driver needs no display, so the missing map is what stops the game.
    const ProgramRun run = runProgram("env SDL_VIDEODRIVER=dummy");
    EXPECT_EQ(run.status, 255);
    EXPECT_NE(run.output.find("Engine Constructor: Unable to set up tiles for map.\n" + refusal),
              std::string::npos)
        << run.output;
}

TEST_F(EngineLifecycleTest, ProgramWritesEachLineToItsLogWhileItRuns) {
    // The game's standard output in a file, as `ostravel > log` has it.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output to a file is fully buffered by default, so the lines show up during the run
    // only if the game flushes them.
    posix_spawn_file_actions_addopen(&actions, 1, "log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string video = "SDL_VIDEODRIVER=dummy";
    std::string audio = "SDL_AUDIODRIVER=dummy";
    // This is the child's whole environment; nothing is inherited from the test.
    char* const environment[] = {video.data(), audio.data(), nullptr};
    char* const arguments[] = {const_cast<char*>(OSTRAVEL_BINARY), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, OSTRAVEL_BINARY, &actions, nullptr, arguments, environment), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string startUp = areaLines() + "done!\nclipping tiles...done!\n" + tileLines;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Polls every 20 ms and gives up after 20 s; the comparison below then shows what was missing.
    while (bytesOf("log") != startUp && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(bytesOf("log"), startUp);
    int status = 0;
    // With WNOHANG, 0 means the child is still running, so the text was not merely flushed at
    // exit.
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the game ended already";

    kill(child, SIGTERM);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Death by the signal itself would make WIFEXITED false; the game has to catch SIGTERM and
    // leave by its normal way out.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(bytesOf("log"), startUp + "Exited cleanly\n");
}
