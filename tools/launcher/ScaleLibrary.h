#pragma once

#include <string>

// The SDL a scaled game runs on. The game program loads libSDL-1.2.so.0 as
// the system finds it: SDL 1.2.15 cannot scale a window, sdl12-compat can.
// Debian's libsdl1.2-compat installs sdl12-compat in a folder of its own,
// where programs find it only when told (libsdl1.2-compat-shim makes it the
// system's SDL instead); for a scaled start the launcher tells the game.
namespace scalelibrary {

// The patch level of the SDL 1.2 the game would load here (15 for SDL
// 1.2.15, 50 or more for sdl12-compat); -1 when none loads.
int systemPatchLevel();

// For a scaled start: when the game would run on a library that cannot
// scale and sdl12-compat is in compatDirectory, the game's library path
// (LD_LIBRARY_PATH, set for the game the launcher starts) leads there
// first. False when it changed nothing: the system's SDL already scales,
// or there is no sdl12-compat there (the game then says which package
// to install).
bool runOnCompat(const std::string& compatDirectory);

}  // namespace scalelibrary
