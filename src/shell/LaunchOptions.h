#pragma once

// What the launcher asks of the game program beyond its defaults. The game
// program takes no arguments, so the launcher hands these over in the
// environment (one variable each) when it replaces itself with the game;
// started on its own, the game sees none of them and plays as it always has.

struct LaunchOptions {
    // OSTRAVEL_FULLSCREEN=1: start in fullscreen.
    bool fullscreen = false;
    // OSTRAVEL_SCALE=N, N from 1 to 4: a window N times larger.
    int scale = 1;
    // OSTRAVEL_MUTE=1: start with the sound off.
    bool mute = false;

    // Reads the variables; anything unset or not understood keeps its default.
    static LaunchOptions fromEnvironment();
};

namespace launchoptions {

inline constexpr const char* fullscreenVariable = "OSTRAVEL_FULLSCREEN";
inline constexpr const char* scaleVariable = "OSTRAVEL_SCALE";
inline constexpr const char* muteVariable = "OSTRAVEL_MUTE";
inline constexpr int maxScale = 4;

}  // namespace launchoptions
