// ostravel-editor: paints a world's areas, places its people and saves the
// level files the game reads, showing all the while whether the world can
// be played to its end.
//
//   ostravel-editor [DIR]     (DIR defaults to the current directory)
//
// Exit status: 0 when closed, 1 when the window could not be opened, 2 for
// a wrong command line, 143 when ended by SIGTERM (unsaved changes are then
// reported on the error stream).

#include <cstdio>
#include <filesystem>
#include <string>

#include "EditorApp.h"
#include "ProgramLocation.h"

// Set by the build: the shipped world's directory, where the editor finds the
// bitmaps a world lacks. Absolute for the editor in the build folder (the
// source tree's data); relative to the editor's own directory for the
// installed one, so that a moved installation still finds its data.
#ifndef OSTRAVEL_SHIPPED_DATA_DIR
#error "OSTRAVEL_SHIPPED_DATA_DIR is set by the build (tools/CMakeLists.txt)"
#endif

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: ostravel-editor [DIR]\n");
        return 2;
    }
    // SIGTERM ends the editor (status 143) rather than SDL's quit request,
    // which would ask about unsaved changes.
    EditorApp::endOnTermination();
    const std::string directory = argc == 2 ? argv[1] : ".";
    std::string shipped = OSTRAVEL_SHIPPED_DATA_DIR;
    if (!std::filesystem::path(shipped).is_absolute()) {
        const std::string home = programDirectory();
        if (home.empty()) {
            std::fprintf(stderr,
                         "ostravel-editor: cannot tell where the editor is installed "
                         "(no /proc/self/exe)\n");
            return 1;
        }
        shipped = installedPath(home, shipped);
    }
    EditorApp app(directory, shipped, OSTRAVEL_EDITOR_FONT);
    if (!app.ready()) {
        std::fprintf(stderr, "ostravel-editor: %s\n", app.error().c_str());
        return 1;
    }
    return app.run();
}
