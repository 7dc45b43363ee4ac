// ostravel-editor: paints a world's areas, places its people and saves the
// level files the game reads, showing all the while whether the world can
// be played to its end.
//
//   ostravel-editor [DIR]     (DIR defaults to the current directory)

#include <cstdio>
#include <string>

#include "EditorApp.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: ostravel-editor [DIR]\n");
        return 2;
    }
    const std::string directory = argc == 2 ? argv[1] : ".";
    EditorApp app(directory, OSTRAVEL_SHIPPED_DATA_DIR, OSTRAVEL_EDITOR_FONT);
    if (!app.ready()) {
        std::fprintf(stderr, "ostravel-editor: %s\n", app.error().c_str());
        return 1;
    }
    return app.run();
}
