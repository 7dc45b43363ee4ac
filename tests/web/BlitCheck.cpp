// The browser's blit held to the table of tests/blit_cases.txt: every case
// blitted through the web layer and its outcome printed, one line a case, for
// blit.test.js to compare with the table.

#include <cstdio>
#include <string>

#include "BlitCases.h"

int main() {
    std::string error;
    const auto cases = blitcases::read("/blit_cases.txt", error);
    if (cases.empty()) {
        std::printf("error: %s\n", error.c_str());
        return 1;
    }
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* screen = SDL_SetVideoMode(1024, 768, 32, SDL_SWSURFACE);
    if (screen == nullptr) {
        std::printf("error: no screen\n");
        return 1;
    }
    for (const blitcases::Case& blit : cases) {
        const blitcases::Outcome outcome = blitcases::run(screen, blit);
        const blitcases::Rect& box = outcome.box;
        std::printf("%s result=%d box=%d,%d,%d,%d from=%d,%d pixels:%s\n", blit.name.c_str(),
                    outcome.result, box.x, box.y, box.w, box.h, outcome.fromX, outcome.fromY,
                    outcome.pixels.c_str());
    }
    return 0;
}
