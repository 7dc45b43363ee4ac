#pragma once

#include <string>

#include "SDL.h"
#include "common/SurfacePtr.h"

// The largest width and height a picture may have: SDL 1.2.15's own bounds,
// held here on every SDL 1.2 implementation. A world may rely on them (a tile
// sheet with more art to its right). The screen's 16-bit copy of the largest
// picture takes 2 GB; a file must hold every pixel it claims, so only a file
// of at least 128 MB (1-bit pixels) asks for that much.
inline constexpr int maxBitmapWidth = 16383;
inline constexpr int maxBitmapHeight = 65535;

// Loads a BMP file for the game: the surface, or null with SDL's error
// text saying why, in SDL 1.2's own words on every SDL 1.2 implementation,
// because the loader is only asked when there is a file to read. A file
// that cannot be opened (missing, refused by the system, a loop of links, a
// socket) says "Couldn't open X.bmp"; a named pipe or a device, which
// SDL's open would open and find empty, says "Error reading from
// datastream" (it is never read, so never waited on). What the system
// said beyond that goes to the error stream ("X.bmp: cannot be read:
// Permission denied"), never to the game's console.
//
// A world's bitmaps come from anyone, so the header is checked before SDL's
// loader sees it, and the loaded surface before anyone uses it. A file that
// fails is a failed load with a reason in SDL's own words, the same on every
// SDL 1.2 implementation: "BMP file with bad dimensions (WxH)",
// "N-bpp BMP images are not supported", "Compressed BMP files not supported",
// "Width or height is too large" (beyond maxBitmapWidth or maxBitmapHeight),
// "BMP file has an invalid number of colors", "Error seeking in datastream",
// "Error reading from datastream" (a header cut short, a palette or pixels
// past the end of the file; "Error reading from BMP" for 1- and 4-bit
// pixels). Files that are not BMPs are left to SDL.
SurfacePtr loadBitmap(const char* path);

// The same for the tools, whose reports say why: a file the system refuses,
// a named pipe, a device or a socket reads "Couldn't open X.bmp: <why>".
SurfacePtr loadBitmapSayingWhy(const char* path);

// The same from an open reader, which it closes in every case; null (a
// failed open) keeps SDL's error text.
SurfacePtr loadBitmap(SDL_RWops* source);

// Opens the file for the loader; null with SDL's error text set when it
// cannot, and what the system said beyond SDL's words in `why` ("" when
// nothing). Each build brings its own: the desktop's reads the file system
// without ever waiting, the browser's the packed world.
SDL_RWops* openBitmapSource(const char* path, std::string& why);
