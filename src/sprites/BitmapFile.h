#pragma once

#include "common/SurfacePtr.h"

// Loads a BMP file for the game and its tools: the surface, or null with
// SDL's error text saying why. A file that cannot be opened keeps the open's
// own text ("Couldn't open X.bmp") on every SDL 1.2 implementation, because
// the loader is only asked when there is a file to read.
SurfacePtr loadBitmap(const char* path);
