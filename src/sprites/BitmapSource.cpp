// How the desktop opens a bitmap for the loader: through the world's one
// open that never waits, so a named pipe or a device in place of a picture
// is a failed load, never read. (The browser build has its own, in the
// web layer: src/web/WebBitmapSource.cpp.)

#include <cstdio>

#include "common/ReadableFile.h"
#include "sprites/BitmapFile.h"

SDL_RWops* openBitmapSource(const char* path, std::string& why) {
    ReadableFile file(path);
    if (!file.isOpen()) {
        // SDL's own words: its open fails, or (a named pipe, a device) it
        // opens and reads nothing.
        if (file.state() != ReadableFile::State::Missing) {
            why = file.reason();
        }
        if (file.readsNothing()) {
            SDL_SetError("Error reading from datastream");
        } else {
            SDL_SetError("Couldn't open %s", path);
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
