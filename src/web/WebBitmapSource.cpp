// How the page opens a bitmap for the loader (replaces
// src/sprites/BitmapSource.cpp in the browser build): the packed world's
// files, through the web layer's own readers (WebFiles.cpp).

#include "sprites/BitmapFile.h"

SDL_RWops* openBitmapSource(const char* path, std::string& /*why*/) {
    return SDL_RWFromFile(path, "rb");
}
