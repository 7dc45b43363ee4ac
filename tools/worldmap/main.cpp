// worldmap: renders the whole world into one bitmap with the game's own
// drawing code.
//
//   worldmap DATA_DIR OUT.bmp

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "WorldMapRenderer.h"
#include "common/Constants.h"
#include "engine/Engine.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: worldmap DATA_DIR OUT.bmp\n");
        return 2;
    }
    std::string out = argv[2];
    if (!out.empty() && out[0] != '/') {
        char* current = getcwd(nullptr, 0);
        if (current != nullptr) {
            out = std::string(current) + "/" + out;
            std::free(current);
        }
    }
    // Headless: the map is drawn on the dummy driver's screen.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (chdir(argv[1]) != 0) {
        std::fprintf(stderr, "worldmap: cannot enter %s\n", argv[1]);
        return 1;
    }
    // The game reports its loading on standard output; keep ours apart.
    Engine engine(game::screenWidth, game::screenHeight, false);
    if (engine.error) {
        std::fprintf(stderr, "worldmap: the game cannot start on %s\n", argv[1]);
        return 1;
    }
    WorldMapRenderer renderer(engine);
    const SurfacePtr map = renderer.render();
    if (!map || SDL_SaveBMP(map.get(), out.c_str()) != 0) {
        std::fprintf(stderr, "worldmap: cannot write %s: %s\n", out.c_str(), SDL_GetError());
        return 1;
    }
    std::fprintf(stderr, "worldmap: wrote %s (%dx%d)\n", out.c_str(), map->w, map->h);
    return 0;
}
