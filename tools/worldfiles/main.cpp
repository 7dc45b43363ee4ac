// world_files: prints the name of every file a world may hold, one a line,
// in the game's own order (worldfiles::all). tools/web.sh publishes a world's
// files by this list and takes nothing else from the world's folder.
//
//   node world_files.js   (built with the browser build, src/web)

#include <cstdio>

#include "world/WorldFiles.h"

int main() {
    for (const WorldFile& file : worldfiles::all()) {
        std::printf("%s\n", file.name.c_str());
    }
    return 0;
}
