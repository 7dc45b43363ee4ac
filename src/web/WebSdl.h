#pragma once

// Forced into every game source by the browser build only.

#include "SDL.h"

// Emscripten's SDL layer has SDL 1.2's held-key call but its headers do not
// declare it. The array it returns is updated inside SDL_PollEvent.
extern "C" Uint8* SDL_GetKeyState(int* numkeys);
