#include "sprites/BitmapFile.h"

SurfacePtr loadBitmap(const char* path) {
    SDL_RWops* file = SDL_RWFromFile(path, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return SurfacePtr(SDL_LoadBMP_RW(file, 1));
}
