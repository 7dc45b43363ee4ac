/*
 * Loads the system's SDL 1.2 to ask its patch level and, when that is too low, puts another
 * directory first in LD_LIBRARY_PATH. The change is to this process's environment, so it reaches
 * only programs started afterwards.
 */
#include "ScaleLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/LaunchOptions.h"

namespace {

// SDL_version, as SDL_Linked_Version gives it.
struct LinkedVersion {
    unsigned char major;
    unsigned char minor;
    unsigned char patch;
};

}  // namespace

namespace scalelibrary {

int systemPatchLevel() {
    void* library = dlopen("libSDL-1.2.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        return -1;
    }
    using Linked = const LinkedVersion* (*)();
    const auto linked = reinterpret_cast<Linked>(dlsym(library, "SDL_Linked_Version"));
    const LinkedVersion* version = linked != nullptr ? linked() : nullptr;
    // Copied out before dlclose, because the structure belongs to the library.
    const int patch =
        version != nullptr && version->major == 1 && version->minor == 2 ? version->patch : -1;
    dlclose(library);
    return patch;
}

bool runOnCompat(const std::string& compatDirectory) {
    const int patch = systemPatchLevel();
    if (patch < 0 || patch >= launchoptions::compatPatchLevel) {
        return false;
    }
    if (access((compatDirectory + "/libSDL-1.2.so.0").c_str(), R_OK) != 0) {
        return false;
    }
    const char* before = std::getenv("LD_LIBRARY_PATH");
    // An empty old value adds no colon, since the loader reads an empty entry as the current
    // directory. With "/a" set before, "/c" gives "/c:/a".
    const std::string path =
        before != nullptr && before[0] != '\0' ? compatDirectory + ":" + before : compatDirectory;
    return setenv("LD_LIBRARY_PATH", path.c_str(), 1) == 0;
}

}  // namespace scalelibrary
