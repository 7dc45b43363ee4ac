#pragma once

#include <memory>

#include "SDL.h"

// Owns an SDL surface and frees it exactly once.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
