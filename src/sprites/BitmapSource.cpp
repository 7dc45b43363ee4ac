// How the desktop opens a bitmap for the loader: through the world's one
// open that never waits, so a named pipe or a device in place of a picture
// is a failed load with its reason. (The browser build has its own, in the
// web layer: src/web/WebBitmapSource.cpp.)

#include <cstdio>

#include "common/ReadableFile.h"
#include "sprites/BitmapFile.h"

SDL_RWops* openBitmapSource(const char* path) {
    ReadableFile file(path);
    if (!file.isOpen()) {
        // A missing file keeps the words SDL's own open gives it.
        if (file.state() == ReadableFile::State::Missing) {
            SDL_SetError("Couldn't open %s", path);
        } else {
            SDL_SetError("Couldn't open %s: %s", path, file.reason().c_str());
        }
        return nullptr;
    }
    std::FILE* stream = file.release();
    if (stream == nullptr) {
        SDL_SetError("Couldn't open %s", path);
        return nullptr;
    }
    SDL_RWops* source = SDL_RWFromFP(stream, 1);
    if (source == nullptr) {
        std::fclose(stream);
    }
    return source;
}
