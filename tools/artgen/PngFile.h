#pragma once

#include <string>

#include "Canvas.h"

namespace artgen {

// Writes the picture as an 8-bit RGBA PNG through libpng; the transparent
// magenta becomes fully transparent. The same picture always gives the same
// bytes (no time stamp, fixed compression). False with a message on failure.
bool savePng(const Canvas& picture, const std::string& path, std::string& error);

// The picture with every pixel made a square of factor by factor pixels.
Canvas enlarged(const Canvas& picture, int factor);

}  // namespace artgen
