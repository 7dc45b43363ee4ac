// Preloaded into the launcher and the game (LD_PRELOAD) by pack_bench.py:
// notes the moment of the game's first SDL_Flip, the end of its first
// frame, on the monotonic clock, in the file OSTRAVEL_FIRST_FRAME_FILE
// names, then flips as SDL does. Changes nothing else.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

struct SDL_Surface;

extern "C" int SDL_Flip(SDL_Surface* screen) {
    using Flip = int (*)(SDL_Surface*);
    static const Flip real = reinterpret_cast<Flip>(dlsym(RTLD_NEXT, "SDL_Flip"));
    static bool noted = false;
    if (!noted) {
        noted = true;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (const char* name = std::getenv("OSTRAVEL_FIRST_FRAME_FILE")) {
            if (std::FILE* file = std::fopen(name, "w")) {
                std::fprintf(file, "%lld\n",
                             static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
                std::fclose(file);
            }
        }
    }
    return real(screen);
}
