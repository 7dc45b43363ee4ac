// The installed game's launcher: finds the game program and its data
// relative to where the launcher itself is installed, changes into the
// data directory (or the world given with --world) and replaces itself with
// the game, which takes no arguments and reads its files from its working
// directory. Signals and the exit status are then the game's own.
//
// A pack (NAME.ostravel or NAME.zip, given alone or with --world) is
// unpacked by the pack rules into a private directory, and the game runs
// there as the launcher's child; the launcher passes SIGTERM, SIGINT and
// SIGHUP on to it, removes the directory when it ends and ends as it did.
//
// With --hud (the player's mode, which the desktop entry starts without a
// terminal) the game runs as the launcher's child in every case, its output
// passing through the launcher, so that a start the game refuses (status
// 255) is shown on the desktop with the lines that say why, as is any
// refusal of the launcher's own.
//
// It writes no file but those of an unpacked pack, in its private
// directory. Bad arguments give the usage and status 2; a missing world,
// data directory or game program, or a refused pack, gives one line and
// status 1.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GameChild.h"
#include "PackReader.h"
#include "PrivateWorldDir.h"
#include "ProgramLocation.h"
#include "ScaleLibrary.h"
#include "common/Constants.h"
#include "common/VisibleText.h"
#include "shell/LaunchOptions.h"
#include "world/PackRules.h"

// --hud: a refused start shown on the desktop.
#include "RefusalNotice.h"

// Set by the build from the install layout, relative to the launcher's
// directory.
#ifndef OSTRAVEL_GAME_FROM_LAUNCHER
#error "OSTRAVEL_GAME_FROM_LAUNCHER is set by the build (tools/CMakeLists.txt)"
#endif
#ifndef OSTRAVEL_DATA_FROM_LAUNCHER
#error "OSTRAVEL_DATA_FROM_LAUNCHER is set by the build (tools/CMakeLists.txt)"
#endif
#ifndef OSTRAVEL_SDL12_COMPAT_DIR
#error "OSTRAVEL_SDL12_COMPAT_DIR is set by the build (tools/CMakeLists.txt)"
#endif

namespace {

const char* const usageText =
    "Usage: ostravel [--world DIR|PACK | PACK] [--hud] [--fullscreen] [--scale N] [--mute]\n"
    "       ostravel --help | --version\n";

const char* const helpText =
    "Plays Ostravel, a small top-down action game, in a 1024x768 window,\n"
    "with the keyboard or a gamepad.\n"
    "What the people you meet say, your inventory and the game's messages\n"
    "are written to this console; with --hud the window shows them too.\n"
    "\n"
    "Options:\n"
    "  --world DIR  play the world in DIR (a copy of the game's data folder\n"
    "               with its level files edited) instead of the installed one\n"
    "  PACK, --world PACK\n"
    "               play the world in a pack (NAME.ostravel or NAME.zip, as the\n"
    "               editor's Ctrl+E writes it): it is checked, unpacked into a\n"
    "               private directory under $XDG_CACHE_HOME/ostravel (~/.cache)\n"
    "               removed when the game ends, and never changed itself\n"
    "  --hud        the player's mode, for play without a terminal: the band\n"
    "               under the play field shows what the last person said, your\n"
    "               health and your five slots, and when you die what to do;\n"
    "               Ctrl+N starts a new game; a start that fails is shown as a\n"
    "               desktop notification (or a small window)\n"
    "  --fullscreen start in fullscreen (F11 switches back and forth)\n"
    "  --scale N    a window N times larger (N from 1 to 4), each pixel a block\n"
    "               of N by N, or the largest that fits the screen; needs SDL\n"
    "               1.2 over SDL2 (sdl12-compat, Debian's libsdl1.2-compat),\n"
    "               which the game then runs on: without it the game says so\n"
    "               and plays at 1024x768\n"
    "  --mute       start with the sound off (M turns it on)\n"
    "  --help       print this help and exit\n"
    "  --version    print the version and exit\n"
    "\n"
    "Controls (keyboard, gamepad):\n"
    "  Arrow keys (held)  d-pad or left stick  walk; at the edge of the screen,\n"
    "                                          go to the next area\n"
    "  Space              A                    fire the pistol (once it is armed)\n"
    "  W                  X                    use a weapon: arm the pistol\n"
    "  H                  B                    use a medkit: heal 20 (only when hurt)\n"
    "  K                  left bumper          use a key\n"
    "  E                  right bumper         revive the enemies of this area\n"
    "  I                  Y                    list the area's items and your inventory\n"
    "  M                                       sound off, or on again\n"
    "  R                  Back (held 0.5 s)    restart: a fresh player back in the village\n"
    "  F11                                     fullscreen on and off\n"
    "  Escape                                  quit (so does the window's close button)\n"
    "\n";

int usageError() {
    std::fputs(usageText, stderr);
    return 2;
}

// The player's mode (--hud): refusals are shown on the desktop too.
bool playersMode = false;

const char* const refusedHeadline = "Ostravel could not start";

int failure(const std::string& line) {
    std::fprintf(stderr, "ostravel: %s\n", line.c_str());
    if (playersMode) {
        std::fflush(nullptr);
        refusalnotice::show(refusedHeadline, {line});
    }
    return 1;
}

// The game's exit status when it refuses to start (main's -1).
constexpr int refusedStatus = 255;

// Ends as the game ended; a start the game refused is shown on the desktop
// with the lines that say why.
[[noreturn]] void endAsTheGame(int status, const std::vector<std::string>& complaints) {
    if (playersMode && WIFEXITED(status) && WEXITSTATUS(status) == refusedStatus) {
        std::fflush(nullptr);
        refusalnotice::show(refusedHeadline, complaints);
    }
    gamechild::endAs(status);
}

// The player's mode in the game's environment.
bool passPlayersMode() {
    return !playersMode || setenv(launchoptions::hudVariable, "1", 1) == 0;
}

// Hands the options to the game program in its environment; the game reads
// them at start. sdl12-compat is asked for its game-controller layout, the
// one numbering the game knows for every pad SDL2 knows.
bool passOptions(bool fullscreen, int scale, bool mute) {
    if (fullscreen && setenv(launchoptions::fullscreenVariable, "1", 1) != 0) {
        return false;
    }
    if (mute && setenv(launchoptions::muteVariable, "1", 1) != 0) {
        return false;
    }
    if (scale != 0 && setenv(launchoptions::scaleVariable, std::to_string(scale).c_str(), 1) != 0) {
        return false;
    }
    if (scale > 1) {
        // SDL 1.2.15 cannot scale: the game runs on sdl12-compat where it
        // is installed beside it.
        scalelibrary::runOnCompat(OSTRAVEL_SDL12_COMPAT_DIR);
    }
    return launchoptions::askForGameControllerLayout();
}

bool isDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Unpacks the pack into a private directory, plays it there and ends as
// the game ended; returns only when the game could not be started.
int playPack(const std::string& pack, const std::string& game) {
    const std::string shown = visibleText(pack);
    PrivateWorldDir place;
    if (!place.ready()) {
        return failure(place.error());
    }
    PackReader reader(pack);
    if (!reader.unpack(place.descriptor(), 0600)) {
        return failure(shown + ": " + reader.problem());
    }
    if (!reader.ignored().empty()) {
        std::fprintf(stderr, "ostravel: %s: %s\n", shown.c_str(), reader.ignored().c_str());
    }
    // Locked while the game runs, even should the launcher be killed.
    place.lockOutlivesThisProgram();
    std::string why;
    std::vector<std::string> complaints;
    const int status = gamechild::run(game, place.path(), why, playersMode ? &complaints : nullptr);
    place.remove();
    if (status < 0) {
        return failure("cannot start " + game + ": " + why);
    }
    endAsTheGame(status, complaints);
}

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    bool version = false;
    bool worldGiven = false;
    std::string world;
    bool fullscreen = false;
    int scale = 0;
    bool mute = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--world" && i + 1 < argc && !worldGiven) {
            world = argv[++i];
            worldGiven = true;
        } else if (argument == "--fullscreen" && !fullscreen) {
            fullscreen = true;
        } else if (argument == "--mute" && !mute) {
            mute = true;
        } else if (argument == "--hud" && !playersMode) {
            playersMode = true;
        } else if (argument == "--scale" && i + 1 < argc && scale == 0) {
            scale = launchoptions::scaleOf(argv[++i]);
            if (scale == 0) {
                return usageError();
            }
        } else if (!worldGiven && packrules::isPackName(argument) && argument[0] != '-') {
            // A pack alone: what a file manager's "open with" gives.
            world = argument;
            worldGiven = true;
        } else {
            return usageError();
        }
    }
    if (worldGiven && world.empty()) {
        return usageError();
    }

    const std::string home = programDirectory();
    if (home.empty()) {
        return failure("cannot tell where the launcher is installed (no /proc/self/exe)");
    }
    const std::string data = installedPath(home, OSTRAVEL_DATA_FROM_LAUNCHER);
    const std::string game = installedPath(home, OSTRAVEL_GAME_FROM_LAUNCHER);

    if (help) {
        std::printf("%s\n%sGame data: %s\n", usageText, helpText, data.c_str());
        return 0;
    }
    if (version) {
        std::printf("%s %s\n", game::title, game::versionNumber);
        return 0;
    }

    bool pack = false;
    if (worldGiven) {
        struct stat status {};
        const bool packName = packrules::isPackName(world);
        if (stat(world.c_str(), &status) != 0) {
            if (packName) {
                return failure("no pack " + visibleText(world));
            }
            return failure("no world directory " + world +
                           ": give --world a copy of the game's data folder");
        }
        pack = !S_ISDIR(status.st_mode) && packName;
        if (!S_ISDIR(status.st_mode) && !pack) {
            return failure(world +
                           " is not a directory: give --world the folder that holds "
                           "the world's level files and bitmaps, or a pack "
                           "(NAME.ostravel or NAME.zip)");
        }
    } else if (!isDirectory(data)) {
        return failure("the game's data is missing: no directory " + data +
                       "; reinstall Ostravel, or play a world with --world DIR");
    }
    if (access(game.c_str(), X_OK) != 0) {
        return failure("the game program is missing: no program " + game + "; reinstall Ostravel");
    }

    if (pack) {
        if (!passPlayersMode() || !passOptions(fullscreen, scale, mute)) {
            return failure(std::string("cannot pass the options to the game: ") +
                           std::strerror(errno));
        }
        return playPack(world, game);
    }
    const std::string directory = worldGiven ? world : data;
    if (chdir(directory.c_str()) != 0) {
        return failure("cannot enter " + directory + ": " + std::strerror(errno));
    }
    if (!passPlayersMode() || !passOptions(fullscreen, scale, mute)) {
        return failure(std::string("cannot pass the options to the game: ") + std::strerror(errno));
    }
    if (playersMode) {
        // The launcher stays, to show a refused start on the desktop.
        std::string why;
        std::vector<std::string> complaints;
        const int status = gamechild::run(game, ".", why, &complaints);
        if (status < 0) {
            return failure("cannot start " + game + ": " + why);
        }
        endAsTheGame(status, complaints);
    }
    char* const gameArguments[] = {const_cast<char*>(game.c_str()), nullptr};
    execv(game.c_str(), gameArguments);
    return failure("cannot start " + game + ": " + std::strerror(errno));
}
