#pragma once

#include "SDL.h"
#include "common/Constants.h"
#include "shell/PlayCommand.h"

// The pad's buttons by name, whatever number a library gives them.
enum class PadButton { A, B, X, Y, LeftBumper, RightBumper, Back, Start, Up, Down, Left, Right };
inline constexpr int padButtonCount = 12;

// Frames Back must be held to restart: the game's restart hold, counted in
// frames (20 at 40 frames a second).
inline constexpr int padRestartHoldFrames = game::restartHoldMilliseconds / game::frameMilliseconds;
static_assert(game::restartHoldMilliseconds % game::frameMilliseconds == 0,
              "the restart hold is a whole number of frames");

// The one table from button names to the game's commands.
PlayCommand padCommandOf(PadButton button);

// Which numbers one library gives a pad's buttons, d-pad and left stick.
class PadLayout {
  public:
    // The Linux joystick driver's numbering of an Xbox-style pad (xpad) under
    // SDL 1.2.15: d-pad as hat 0.
    static PadLayout xpad();
    // sdl12-compat with SDL12COMPAT_USE_GAME_CONTROLLERS=1: SDL2's game
    // controller order, d-pad as buttons.
    static PadLayout gameController();
    // The browser's standard mapping, d-pad as buttons.
    static PadLayout browserStandard();
    // The layout of the SDL this program runs on: the browser's in the
    // page, else sdl12-compat's or SDL 1.2.15's.
    static PadLayout forLibrary(const SDL_version& linked);

    const char* name;
    // The button number of each PadButton, in its order; -1 when the d-pad
    // comes as a hat instead.
    int buttons[padButtonCount];
    bool dpadIsHat;
    Uint8 stickX;
    Uint8 stickY;

    // The named button of a button number, or false when the game has none.
    bool buttonOf(Uint8 number, PadButton* button) const;
};
