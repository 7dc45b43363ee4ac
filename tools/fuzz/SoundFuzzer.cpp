// A sound file through the whole sound path, as the game takes it: the
// header check (soundfile::problem) and, for what it accepts, SDL_mixer's
// loader on an open mixer under SDL's dummy audio driver. Nothing may
// crash; an accepted file must load, to as many samples as it holds.
//
// SDL and SDL_mixer are not instrumented, so the coverage comes from the
// check; the seeds in corpus/sound are files the sound tool wrote.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "SDL.h"
#include "SDL_mixer.h"
#include "world/SoundFile.h"

namespace {

void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "sound path invariant broken: %s\n", what);
        std::abort();
    }
}

bool mixerOpen() {
    static const bool open = [] {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return SDL_Init(SDL_INIT_AUDIO) == 0 &&
               Mix_OpenAudio(soundfile::sampleRate, AUDIO_S16SYS, 1, 512) == 0;
    }();
    return open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!mixerOpen()) {
        std::abort();
    }
    if (!soundfile::problem(data, size).empty()) {
        return 0;
    }
    check(soundfile::samples(data, size).size() == (size - soundfile::headerSize) / 2,
          "the samples do not fill the file");
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1);
    check(chunk != nullptr, "an accepted file does not load");
    check(chunk->alen == size - soundfile::headerSize, "a loaded sound of another length");
    Mix_FreeChunk(chunk);
    return 0;
}
