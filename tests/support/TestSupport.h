#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "SDL.h"
#include "common/RandomDraws.h"
#include "engine/FrameWays.h"
#include "world/LevelFiles.h"

class Engine;
class GameEventListener;

namespace testsupport {

// A fresh temporary directory that is the working directory while it lives.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return dir; }

  private:
    std::string dir;
    std::string previous;
};

// Captures standard output (printf and std::cout alike, in program order)
// into a file while it lives.
class ConsoleCapture {
  public:
    ConsoleCapture();
    ~ConsoleCapture();
    // Everything written since the capture began, or since the last take().
    std::string take();
    // Everything written so far that has left the output buffer; safe to
    // call from another thread.
    std::string peek() const;

    // The capture in force, if any. While it is paused, standard output
    // goes to the terminal again (the test runner's own reports use this).
    static ConsoleCapture* active;
    void pause();
    void resume();

  private:
    int savedFd;
    int captureFd;
    std::string file;
    std::size_t consumed = 0;
};

// Captures standard error into a file while it lives.
class ErrorCapture {
  public:
    ErrorCapture();
    ~ErrorCapture();
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
    // Everything written to standard error since the capture began.
    std::string text() const;

  private:
    int saved = -1;
    int fd = -1;
};

struct Rgb {
    std::uint8_t r, g, b;
};

// Writes a w by h bitmap of one colour, optionally with a magenta border
// of `keyed` pixels (the transparent colour).
void writeBitmap(const std::string& name, int w, int h, Rgb colour, int keyed = 0);
// A w by h 24-bit picture in `colour` with holes of magenta, the
// transparent colour: every pixel whose column plus row is a multiple of
// `gap` (gap 0: none), and a border of `border` pixels. A later picture
// covers it only where it has pixels of its own.
SDL_Surface* holedPicture(int w, int h, Rgb colour, int gap, int border = 0);
void writeTextFile(const std::string& name, const std::string& content);
// A file's bytes as they stand; "" when it cannot be read.
std::string bytesOf(const std::string& path);
void makeDirectory(const std::string& name);

// Opens a headless 1024x768x16 video mode for tests that need no Engine.
SDL_Surface* openVideo();

// The colour of one screen pixel, as RGB, and the display's value for a colour.
Rgb pixelAt(SDL_Surface* surface, int x, int y);
bool sameColour(SDL_Surface* surface, int x, int y, Rgb colour);

// Input as SDL delivers it: key presses through the event queue, held
// arrows through the key-state array. A key press may carry modifiers and
// the character it types (as SDL gives it with unicode translation on).
void pressKey(SDLKey key, int modifiers = KMOD_NONE, Uint16 unicode = 0);
// One press per character, each typing itself.
void typeText(const std::string& text);
// The pointer: a move (with `button` held, 0 for none), or a button going
// down or up, at (x, y).
void pushMouse(Uint8 type, Uint8 button, int x, int y);
// A button down and up again at (x, y).
void click(Uint8 button, int x, int y);
void pushQuit();
void holdKey(SDLKey key, bool down = true);
void releaseAllKeys();

// Distinct colours and sizes of the fixture bitmaps.
namespace art {
inline constexpr Rgb tile0{0, 128, 0};
inline constexpr Rgb tile1{128, 128, 128};
inline constexpr Rgb player{0, 0, 255};
inline constexpr Rgb playerHurt{255, 128, 0};
inline constexpr Rgb playerDead{64, 64, 64};
inline constexpr Rgb projectile{255, 255, 0};
inline constexpr Rgb badGuy{255, 0, 0};
inline constexpr Rgb badGuyDead{128, 0, 0};
inline constexpr Rgb npc{0, 255, 255};
inline constexpr Rgb weapon{192, 192, 192};
inline constexpr Rgb health{255, 255, 255};
inline constexpr Rgb key{200, 160, 0};
inline constexpr Rgb test{0, 0, 128};
inline constexpr int playerSize = 20;
inline constexpr int badGuySize = 20;
inline constexpr int npcSize = 30;
inline constexpr int itemSize = 16;
inline constexpr int projectileSize = 6;
inline constexpr int testSize = 4;
}  // namespace art

// Tile type t of the fixture tile sheet has colour tileColour(t): every
// clip a different colour, so a screen pixel tells which clip was drawn.
Rgb tileColour(int type);

// The fixture tile sheet, "tile.bmp": `width` pixels wide and 100 high, clip
// t in tileColour(t), and white, which no clip has, right of the clips.
void writeTileSheet(int width = 1000);
// The twelve bitmaps, in the sizes and colours of `art`.
void writeAllBitmaps();
// A 260-number map where every cell is `fill`.
std::string uniformMap(int fill);
// One level file of area (column, row), named as the game names it.
void writeLevelFile(int column, int row, LevelFile kind, const std::string& content);
// Level files for all six areas: every map of type 0, every area empty.
void writeEmptyWorld();

// What a program printed on standard output, and its exit status.
struct ProgramRun {
    std::string output;
    int status;
};

// Runs a shell command in the working directory and waits for it.
ProgramRun runCommand(const std::string& command);

// Draws none of whose next `draws` values is a multiple of 50: every chase
// in the test is then a plain step toward the player, never a random jump.
RandomDraws steadyChase(int draws);

// A test with its own working directory, a console capture and, once
// startEngine() ran, an Engine reachable through the program-wide pointer.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the Engine from the files in the working directory, drawing
    // from draws (by default the game's own sequence); the listener, if
    // any, hears the events of play; the frame goes the ways given.
    Engine& startEngine(RandomDraws draws = RandomDraws(), GameEventListener* listener = nullptr,
                        FrameWays ways = FrameWays());
    // Frames in the main loop's order, without pacing.
    void runFrames(int count);
    // The drawing half of a frame, in the main loop's order: every drawn
    // sprite's box takes its size.
    void drawFrame();
    // Console output since the last call.
    std::string console() { return capture->take(); }

    std::unique_ptr<TempDir> dir;
    std::unique_ptr<ConsoleCapture> capture;
    std::unique_ptr<Engine> game;
    bool restart = false;
    bool quit = false;
};

// A GameTest whose Engine already runs on the fixture bitmaps and an empty
// world, with the start-up lines already taken from the console.
class StartedGameTest : public GameTest {
  protected:
    void SetUp() override;
};

}  // namespace testsupport
