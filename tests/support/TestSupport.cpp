/*
 * Gives the tests a private world to run the game in: a temporary working directory, captured
 * output, generated bitmaps and level files, and simulated input. The fixtures tie these together.
 * SetUp enters the directory and starts the capture, startEngine builds an Engine from the files
 * found there, and TearDown undoes it in a fixed order. Much of the state is shared by the whole
 * process (working directory, standard descriptors, SDL's event queue and key array, the `engine`
 * pointer), so each test has to put it back.
 */
#include "TestSupport.h"

#include "common/Constants.h"
#include "common/ReadableFile.h"
#include "world/LevelFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "engine/Engine.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"

namespace testsupport {

// mkdtemp replaces the X's in place, hence a writable array. The old directory is noted before the
// change so that the destructor can return to it.
TempDir::TempDir() {
    char pattern[] = "/tmp/ostravel-test-XXXXXX";
    dir = mkdtemp(pattern);
    previous = std::filesystem::current_path().string();
    std::filesystem::current_path(dir);
}

// Leaves the directory before deleting it. The error_code overload keeps a failed removal from
// throwing out of a destructor.
TempDir::~TempDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

ConsoleCapture::ConsoleCapture() {
    // Text still buffered from before the capture must go to the old output; flushed later, it
    // would end up in the file.
    fflush(stdout);
    std::cout.flush();
    char pattern[] = "/tmp/ostravel-console-XXXXXX";
    int fd = mkstemp(pattern);
    file = pattern;
    // This duplicate keeps the original output reachable after dup2 has replaced descriptor 1;
    // pause() restores from it.
    savedFd = dup(STDOUT_FILENO);
    captureFd = fd;
    dup2(fd, STDOUT_FILENO);
    active = this;
}

// pause() flushes the last text into the file and puts the original output back, so it has to run
// before the two descriptors are closed.
ConsoleCapture::~ConsoleCapture() {
    pause();
    active = nullptr;
    close(savedFd);
    close(captureFd);
    std::remove(file.c_str());
}

ConsoleCapture* ConsoleCapture::active = nullptr;

void ConsoleCapture::pause() {
    // Flushing comes before the switch, while descriptor 1 still leads to the file, so that text
    // printed so far counts as captured.
    fflush(stdout);
    std::cout.flush();
    dup2(savedFd, STDOUT_FILENO);
}

void ConsoleCapture::resume() {
    fflush(stdout);
    // Descriptor 1 shares its file offset with captureFd, so output goes on after the text
    // captured before the pause and does not overwrite it.
    dup2(captureFd, STDOUT_FILENO);
}

std::string ConsoleCapture::peek() const {
    return wholeFile(file);
}

std::string ConsoleCapture::take() {
    fflush(stdout);
    std::cout.flush();
    std::string all = peek();
    // `consumed` is the length already handed out. If "ab" was taken and "cd" written since,
    // peek() gives "abcd", substr(2) returns "cd" and `consumed` becomes 4.
    std::string fresh = all.substr(consumed);
    consumed = all.size();
    return fresh;
}

void writeBitmap(const std::string& name, int w, int h, Rgb colour, int keyed) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    // The whole surface is magenta first and the colour goes on top, inset by `keyed`. A 20 by 20
    // bitmap with `keyed` 2 gets a 16 by 16 block at (2, 2); with 0 no magenta is left.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 0, 255));
    SDL_Rect inner{static_cast<Sint16>(keyed), static_cast<Sint16>(keyed),
                   static_cast<Uint16>(w - 2 * keyed), static_cast<Uint16>(h - 2 * keyed)};
    SDL_FillRect(surface, &inner, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
    SDL_SaveBMP(surface, name.c_str());
    SDL_FreeSurface(surface);
}

// The caller owns the returned surface and has to free it.
SDL_Surface* holedPicture(int w, int h, Rgb colour, int gap, int border) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    const Uint32 paint = SDL_MapRGB(surface->format, colour.r, colour.g, colour.b);
    const Uint32 key = SDL_MapRGB(surface->format, 255, 0, 255);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Testing gap > 0 first avoids a modulo by zero. With gap 3 on a 4 by 4 picture, the
            // holes are where x + y is 0, 3 or 6: two opposite corners and the diagonal between
            // the other two.
            const bool hole = (gap > 0 && (x + y) % gap == 0) || x < border || y < border ||
                              x >= w - border || y >= h - border;
            SDL_Rect pixel{static_cast<Sint16>(x), static_cast<Sint16>(y), 1, 1};
            SDL_FillRect(surface, &pixel, hole ? key : paint);
        }
    }
    return surface;
}

std::string bytesOf(const std::string& path) {
    return wholeFile(path);
}

void writeTextFile(const std::string& name, const std::string& content) {
    std::ofstream out(name, std::ios::binary);
    out << content;
}

void makeDirectory(const std::string& name) {
    std::filesystem::create_directory(name);
}

// The returned surface belongs to SDL and lasts until SDL_Quit, so callers must not free it. It is
// null if the mode could not be set.
SDL_Surface* openVideo() {
    SDL_Init(SDL_INIT_VIDEO);
    return SDL_SetVideoMode(1024, 768, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
}

Rgb pixelAt(SDL_Surface* surface, int x, int y) {
    SDL_LockSurface(surface);
    // `pitch` counts bytes and may include padding, so the row is found in bytes and only then
    // indexed in pixels. The position has to lie inside the surface.
    const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    switch (surface->format->BytesPerPixel) {
        case 2:
            value = reinterpret_cast<const Uint16*>(row)[x];
            break;
        case 4:
            value = reinterpret_cast<const Uint32*>(row)[x];
            break;
        default:
            break;
    }
    SDL_UnlockSurface(surface);
    Rgb colour{};
    SDL_GetRGB(value, surface->format, &colour.r, &colour.g, &colour.b);
    return colour;
}

bool sameColour(SDL_Surface* surface, int x, int y, Rgb colour) {
    const Rgb seen = pixelAt(surface, x, y);
    Rgb expected{};
    // A 16-bit screen drops low colour bits, so the expected colour takes the same round trip
    // before comparing. With five bits for red, 200 and 207 are both stored as 25 and count as the
    // same.
    SDL_GetRGB(SDL_MapRGB(surface->format, colour.r, colour.g, colour.b), surface->format,
               &expected.r, &expected.g, &expected.b);
    return seen.r == expected.r && seen.g == expected.g && seen.b == expected.b;
}

void pressKey(SDLKey key, int modifiers, Uint16 unicode) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = static_cast<SDLMod>(modifiers);
    event.key.keysym.unicode = unicode;
    SDL_PushEvent(&event);
}

void typeText(const std::string& text) {
    for (char c : text) {
        // SDL 1.2 key codes for digits and lower-case letters equal their ASCII codes: 'a' gives
        // key 97 and character 97.
        pressKey(static_cast<SDLKey>(c), KMOD_NONE, static_cast<Uint16>(c));
    }
}

void pushMouse(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.type = type;
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        // A motion event carries a mask of held buttons, not a button number: button 3 becomes 4.
        event.motion.state = button != 0 ? SDL_BUTTON(button) : 0;
    } else {
        event.button.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    SDL_PushEvent(&event);
}

void click(Uint8 button, int x, int y) {
    pushMouse(SDL_MOUSEBUTTONDOWN, button, x, y);
    pushMouse(SDL_MOUSEBUTTONUP, button, x, y);
}

void pushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void holdKey(SDLKey key, bool down) {
    // SDL_GetKeyState returns SDL's own array, so the write is seen by later readers and lasts
    // until it is changed. No event is queued.
    SDL_GetKeyState(nullptr)[key] = down ? 1 : 0;
}

void releaseAllKeys() {
    int count = 0;
    Uint8* keys = SDL_GetKeyState(&count);
    for (int i = 0; i < count; ++i) {
        keys[i] = 0;
    }
}

// For types 0 to 36 the sums stay within a byte: type 0 gives (40, 200, 60) and type 36 gives
// (220, 56, 60).
Rgb tileColour(int type) {
    return Rgb{static_cast<std::uint8_t>(40 + type * 5), static_cast<std::uint8_t>(200 - type * 4),
               static_cast<std::uint8_t>(type % 2 == 0 ? 60 : 180)};
}

void writeTileSheet(int width) {
    SDL_Surface* sheet =
        SDL_CreateRGBSurface(SDL_SWSURFACE, width, 100, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SDL_FillRect(sheet, nullptr, SDL_MapRGB(sheet->format, 255, 255, 255));
    for (int type = 0; type < 37; ++type) {
        // Clips are 50 pixels square, twenty to a row: type 23 lies in column 3 of row 1, at (150,
        // 50).
        SDL_Rect clip{static_cast<Sint16>(50 * (type % 20)), static_cast<Sint16>(50 * (type / 20)),
                      50, 50};
        const Rgb c = tileColour(type);
        SDL_FillRect(sheet, &clip, SDL_MapRGB(sheet->format, c.r, c.g, c.b));
    }
    SDL_SaveBMP(sheet, "tile.bmp");
    SDL_FreeSurface(sheet);
}

void writeAllBitmaps() {
    writeTileSheet();
    writeBitmap("test.bmp", art::testSize, art::testSize, art::test);
    writeBitmap("player.bmp", art::playerSize, art::playerSize, art::player);
    writeBitmap("player_hurt.bmp", art::playerSize, art::playerSize, art::playerHurt);
    writeBitmap("player_dead.bmp", art::playerSize, art::playerSize, art::playerDead);
    writeBitmap("projectile.bmp", art::projectileSize, art::projectileSize, art::projectile);
    writeBitmap("badguy.bmp", art::badGuySize, art::badGuySize, art::badGuy);
    writeBitmap("badguy_dead.bmp", art::badGuySize, art::badGuySize, art::badGuyDead);
    writeBitmap("npc.bmp", art::npcSize, art::npcSize, art::npc);
    writeBitmap("weapon.bmp", art::itemSize, art::itemSize, art::weapon);
    writeBitmap("health_item.bmp", art::itemSize, art::itemSize, art::health);
    writeBitmap("key.bmp", art::itemSize, art::itemSize, art::key);
}

std::string uniformMap(int fill) {
    return levelfiles::mapText(std::vector<int>(game::tileCount, fill));
}

void writeLevelFile(int column, int row, LevelFile kind, const std::string& content) {
    writeTextFile(levelfiles::fileName(column, row, kind), content);
}

void writeEmptyWorld() {
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            writeLevelFile(column, row, LevelFile::Map, uniformMap(0));
            writeLevelFile(column, row, LevelFile::Data, levelfiles::dataText({0, 0, 0, false}));
        }
    }
}

ProgramRun runCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{"", -1};
    char buffer[4096];
    std::size_t got = 0;
    // Reads to the end of the output before pclose, so a command that prints a lot cannot stall on
    // a full pipe while it is being waited for.
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.output.append(buffer, got);
    }
    const int status = pclose(pipe);
    // A command ended by a signal has no exit status and is reported as -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

ErrorCapture::ErrorCapture() {
    std::fflush(stderr);
    saved = dup(2);
    std::FILE* file = std::tmpfile();
    // The temporary file has no name to clean up. This duplicate keeps it alive after fclose,
    // until the destructor closes the last descriptor.
    fd = dup(fileno(file));
    std::fclose(file);
    dup2(fd, 2);
}

ErrorCapture::~ErrorCapture() {
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(fd);
}

std::string ErrorCapture::text() const {
    std::fflush(stderr);
    std::string all;
    char buffer[4096];
    ssize_t n = 0;
    off_t at = 0;
    // pread uses its own position, leaving the offset shared with descriptor 2 alone, so later
    // errors are still appended at the end.
    while ((n = pread(fd, buffer, sizeof buffer, at)) > 0) {
        all.append(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return all;
}

RandomDraws steadyChase(int draws) {
    for (unsigned seed = 1;; ++seed) {
        RandomDraws trial(seed);
        int steady = 0;
        while (steady < draws && trial.next() % 50 != 0) {
            ++steady;
        }
        if (steady == draws) {
            // The trial has used up its draws, so a new generator with the same seed is returned,
            // starting at the first value.
            return RandomDraws(seed);
        }
    }
}

// The base SetUp comes first, as it enters the temporary directory the files are written to; the
// files come next because the Engine is built from them. The last call discards the start-up
// lines.
void StartedGameTest::SetUp() {
    GameTest::SetUp();
    writeAllBitmaps();
    writeEmptyWorld();
    startEngine();
    console();
}

void GameTest::SetUp() {
    dir = std::make_unique<TempDir>();
    capture = std::make_unique<ConsoleCapture>();
    releaseAllKeys();
}

// The borrowed pointer is cleared before its Engine is destroyed, and the Engine goes while SDL is
// still running. The capture outlives both, so their closing output stays off the terminal, and
// the directory goes last.
void GameTest::TearDown() {
    engine = nullptr;
    game.reset();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    releaseAllKeys();
    SDL_Quit();
    capture.reset();
    dir.reset();
}

Engine& GameTest::startEngine(RandomDraws draws, GameEventListener* listener, FrameWays ways) {
    game = std::make_unique<Engine>(1024, 768, false, draws, listener, ways);
    // `game` owns the Engine; `engine` merely points at it for code that uses the program-wide
    // pointer.
    engine = game.get();
    return *game;
}

void GameTest::drawFrame() {
    game->clearScreen();
    game->drawTiles();
    game->drawSprites();
    game->flip();
}

// Runs the full count even if a frame sets `quit` or `restart`; the flags stay in the fixture for
// the test to look at.
void GameTest::runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        playFrame(&restart, &quit);
    }
}

}  // namespace testsupport
