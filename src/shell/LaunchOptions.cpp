/*
 * Reads the launch options from the environment and passes the window scale on to sdl12-compat,
 * again through the environment. prepareLibrary sets the scale as wished; fitScreen later lowers
 * or removes it once the screen's size is known. Both do their scaling only on sdl12-compat, and
 * what they have to tell the player goes to standard error.
 */
#include "shell/LaunchOptions.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "SDL.h"
#include "common/Constants.h"

namespace {

// Only the exact text "1" turns an option on; "true" or "01" leaves it off.
bool isOn(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && std::strcmp(value, "1") == 0;
}

}  // namespace

LaunchOptions LaunchOptions::fromEnvironment() {
    LaunchOptions options;
    options.fullscreen = isOn(launchoptions::fullscreenVariable);
    options.mute = isOn(launchoptions::muteVariable);
    options.hud = isOn(launchoptions::hudVariable);
    const char* scale = std::getenv(launchoptions::scaleVariable);
    // The null test must come first, because scaleOf builds a std::string from its argument. Text
    // such as "5" or "2x" gives 0 and keeps the default of 1.
    if (scale != nullptr && launchoptions::scaleOf(scale) != 0) {
        options.scale = launchoptions::scaleOf(scale);
    }
    return options;
}

bool isSdl12Compat(const SDL_version& linked) {
    return linked.major == 1 && linked.minor == 2 &&
           linked.patch >= launchoptions::compatPatchLevel;
}

void LaunchOptions::prepareLibrary(const SDL_version& linked) const {
    if (!isSdl12Compat(linked)) {
        if (scale > 1) {
            std::fprintf(stderr,
                         "Ostravel: SDL %d.%d.%d cannot scale its window; playing at 1024x768 "
                         "(to scale it, install %s and start the game with ostravel --scale "
                         "N)\n",
                         linked.major, linked.minor, linked.patch, launchoptions::compatPackage);
        }
        return;
    }
    // Every pad SDL2 knows, in one layout.
    launchoptions::askForGameControllerLayout();
    if (scale > 1) {
        // One character is enough because scaleOf lets through no scale above 4: 3 becomes "3".
        const char digits[] = {static_cast<char>('0' + scale), '\0'};
        setenv("SDL12COMPAT_WINDOW_SCALING", digits, 1);
        setenv("SDL12COMPAT_SCALE_METHOD", "nearest", 1);
    }
}

bool LaunchOptions::scalesOn(const SDL_version& linked) const {
    return scale > 1 && isSdl12Compat(linked);
}

int LaunchOptions::fitScreen(const SDL_version& linked, int screenWidth, int screenHeight) const {
    if (!scalesOn(linked)) {
        return 1;
    }
    const int fitted = launchoptions::fittingScale(scale, screenWidth, screenHeight);
    // Covers an unknown screen size too, for which fittingScale returns the wanted scale.
    if (fitted == scale) {
        return scale;
    }
    std::fprintf(stderr,
                 "Ostravel: scale %d (%dx%d) does not fit the %dx%d screen; playing at scale %d "
                 "(%dx%d)\n",
                 scale, game::screenWidth * scale, game::screenHeight * scale, screenWidth,
                 screenHeight, fitted, game::screenWidth * fitted, game::screenHeight * fitted);
    // These replace what prepareLibrary set. With a 1024x768 game, scale 3 on a 2560x1600 screen
    // becomes 2 (2048x1536); if only 1 fits, both settings are removed.
    if (fitted > 1) {
        const char digits[] = {static_cast<char>('0' + fitted), '\0'};
        setenv("SDL12COMPAT_WINDOW_SCALING", digits, 1);
    } else {
        unsetenv("SDL12COMPAT_WINDOW_SCALING");
        unsetenv("SDL12COMPAT_SCALE_METHOD");
    }
    return fitted;
}
