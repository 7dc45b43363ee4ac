#pragma once

// What the launcher asks of the game program beyond its defaults. The game
// program takes no arguments, so the launcher hands these over in the
// environment (one variable each) when it replaces itself with the game;
// started on its own, the game sees none of them and plays as it always has.

#include <cstdlib>
#include <string>

#include "common/Constants.h"

// SDL's own version record (SDL_version.h); the launcher uses this header
// without SDL.
struct SDL_version;

struct LaunchOptions {
    // OSTRAVEL_FULLSCREEN=1: start in fullscreen.
    bool fullscreen = false;
    // OSTRAVEL_SCALE=N, N from 1 to 4: a window N times larger.
    int scale = 1;
    // OSTRAVEL_MUTE=1: start with the sound off.
    bool mute = false;
    // OSTRAVEL_HUD=1: the player's mode. The band under the play field shows
    // what the last person said, the player's health, his inventory and,
    // while he is dead, what to do; Ctrl+N starts a new game.
    bool hud = false;

    // Reads the variables; anything unset or not understood keeps its default.
    static LaunchOptions fromEnvironment();

    // Before SDL starts: asks the library the game is linked with for what
    // these options need. sdl12-compat scales the window through its own
    // settings and lists every pad in one layout; SDL 1.2.15 cannot scale a
    // window, which one line on standard error says (the game then plays
    // unscaled). Standard output is never written.
    void prepareLibrary(const SDL_version& linked) const;

    // Whether fitScreen needs the screen's size: a window scaled by
    // sdl12-compat.
    bool scalesOn(const SDL_version& linked) const;
    // Once SDL's video has started and before the window opens: a scale
    // whose window would be larger than a screen of screenWidth by
    // screenHeight is brought down to the largest that fits, said in one
    // line on standard error (a size of 0 is unknown: the scale is kept).
    // The scale the window gets.
    int fitScreen(const SDL_version& linked, int screenWidth, int screenHeight) const;
};

// sdl12-compat reports a patch level of 50 or more; SDL 1.2.15 its own 15.
bool isSdl12Compat(const SDL_version& linked);

namespace launchoptions {

inline constexpr const char* fullscreenVariable = "OSTRAVEL_FULLSCREEN";
inline constexpr const char* scaleVariable = "OSTRAVEL_SCALE";
inline constexpr const char* muteVariable = "OSTRAVEL_MUTE";
inline constexpr const char* hudVariable = "OSTRAVEL_HUD";
inline constexpr int maxScale = 4;

// A scale as the launcher's --scale and OSTRAVEL_SCALE give it: one digit,
// 1 to maxScale; 0 for anything else.
inline int scaleOf(const std::string& text) {
    if (text.size() != 1 || text[0] < '1' || text[0] > '0' + maxScale) {
        return 0;
    }
    return text[0] - '0';
}

// The largest scale up to wanted whose window fits a screen of width by
// height (at least 1); wanted when the size is unknown (0).
inline int fittingScale(int wanted, int width, int height) {
    if (width <= 0 || height <= 0) {
        return wanted;
    }
    int scale = wanted;
    while (scale > 1 &&
           (game::screenWidth * scale > width || game::screenHeight * scale > height)) {
        --scale;
    }
    return scale;
}

// Debian's package of sdl12-compat, installed beside SDL 1.2.15 in a folder
// of its own.
inline constexpr const char* compatPackage = "libsdl1.2-compat";
// sdl12-compat reports SDL 1.2 with a patch level of 50 or more.
inline constexpr int compatPatchLevel = 50;

// Asks sdl12-compat for its game-controller layout, the one numbering the
// game knows for every pad SDL2 knows; a value the player set is kept. The
// launcher asks for the game it starts, and the game asks for itself when it
// runs on sdl12-compat. False when the environment cannot take it.
inline bool askForGameControllerLayout() {
    return setenv("SDL12COMPAT_USE_GAME_CONTROLLERS", "1", 0) == 0;
}

}  // namespace launchoptions
