// SDL 1.2's file readers for the browser build. Emscripten's SDL hands out
// numbers for them, which the game's bitmap loader cannot seek in or read
// from; here they are real readers over the packed world's files, and a
// picture is still decoded by the browser, which decoded it while the page
// loaded.

#include <cstdio>
#include <string>

#include "SDL.h"

extern "C" {
// sdl12.js: the picture the browser decoded from that file as a surface, or
// null.
SDL_Surface* web_load_picture(const char* name);
}

namespace {

struct OpenFile {
    std::FILE* file;
    std::string name;
};

OpenFile& openFile(SDL_RWops* reader) {
    return *static_cast<OpenFile*>(reader->hidden.unknown.data1);
}

long seekIn(SDL_RWops* reader, long offset, int whence) {
    std::FILE* file = openFile(reader).file;
    return std::fseek(file, offset, whence) == 0 ? std::ftell(file) : -1;
}

size_t readFrom(SDL_RWops* reader, void* into, size_t size, size_t count) {
    return std::fread(into, size, count, openFile(reader).file);
}

size_t writeTo(SDL_RWops* reader, const void* from, size_t size, size_t count) {
    return std::fwrite(from, size, count, openFile(reader).file);
}

int closeReader(SDL_RWops* reader) {
    OpenFile* open = &openFile(reader);
    const int result = std::fclose(open->file) == 0 ? 0 : -1;
    delete open;
    delete reader;
    return result;
}

}  // namespace

extern "C" SDL_RWops* SDL_RWFromFile(const char* name, const char* mode) {
    std::FILE* file = name != nullptr && mode != nullptr ? std::fopen(name, mode) : nullptr;
    if (file == nullptr) {
        SDL_SetError("Couldn't open %s", name != nullptr ? name : "");
        return nullptr;
    }
    auto* reader = new SDL_RWops{};
    reader->seek = seekIn;
    reader->read = readFrom;
    reader->write = writeTo;
    reader->close = closeReader;
    reader->hidden.unknown.data1 = new OpenFile{file, name};
    return reader;
}

// Every reader here comes from SDL_RWFromFile above.
extern "C" SDL_Surface* SDL_LoadBMP_RW(SDL_RWops* source, int freesrc) {
    if (source == nullptr) {
        return nullptr;
    }
    const std::string& name = openFile(source).name;
    SDL_Surface* picture = web_load_picture(name.c_str());
    if (picture == nullptr) {
        // Emscripten sets no error text when the browser could not decode it.
        SDL_SetError("Could not decode %s as a picture", name.c_str());
    }
    if (freesrc) {
        SDL_RWclose(source);
    }
    return picture;
}
