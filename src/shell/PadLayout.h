#pragma once

#include "SDL.h"

// The pad's buttons by name, whatever number a library gives them.
enum class PadButton { A, B, X, Y, LeftBumper, RightBumper, Back, Start, Up, Down, Left, Right };
inline constexpr int padButtonCount = 12;

// What a key or a pad button does in the game. Fire, Arm, Heal, Items, Key
// and Revive act on the press of their key or button. Restart acts on R's
// press, and on the pad once Back has been held for padRestartHoldFrames, so
// a stray tap never throws a game away. Walk is a held direction, like a held
// arrow. Quit and Fullscreen are the keyboard's only.
enum class PlayCommand {
    None,
    Fire,
    Arm,
    Heal,
    Items,
    Key,
    Revive,
    Restart,
    Walk,
    Quit,
    Fullscreen,
    // M: all sound off, or on again.
    Sound
};

// Frames Back must be held to restart: half a second at 40 frames a second,
// as long as the page's Restart button must be held.
inline constexpr int padRestartHoldFrames = 20;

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
