// ostravel-editor: paints a world's areas, places its people and saves the
// level files the game reads, showing all the while whether the world can
// be played to its end.
//
//   ostravel-editor [--] [DIR|PACK]     (DIR defaults to the current directory)
//   ostravel-editor --help | --version
//
// A pack is unpacked into a new folder beside it, which is edited.
// Exit status: 0 when closed, 1 when the window could not be opened or the
// pack was refused, 2 for a wrong command line, 143 when ended by SIGTERM
// (unsaved changes are then reported on the error stream).

#include <cstdio>
#include <filesystem>
#include <string>

#include "EditorApp.h"
#include "PackOpening.h"
#include "ProgramLocation.h"
#include "ToolOptions.h"
#include "common/VisibleText.h"
#include "world/PackRules.h"

// Set by the build: the shipped world's directory, where the editor finds the
// bitmaps a world lacks. Absolute for the editor in the build folder (the
// source tree's data); relative to the editor's own directory for the
// installed one, so that a moved installation still finds its data.
#ifndef OSTRAVEL_SHIPPED_DATA_DIR
#error "OSTRAVEL_SHIPPED_DATA_DIR is set by the build (tools/CMakeLists.txt)"
#endif

namespace {

const char* const usageText =
    "Usage: ostravel-editor [--] [DIR|PACK]\n"
    "       ostravel-editor --help | --version\n";

const char* const helpText =
    "Paints an Ostravel world in a 1024x768 window and shows, while you paint,\n"
    "whether it can be played to its end. Ctrl+S saves the world's files into\n"
    "its folder; Ctrl+E saves and writes the world as one pack, FOLDER.ostravel\n"
    "beside the folder (FOLDER-2.ostravel, ... when taken), to share.\n"
    "\n"
    "  DIR        the world's folder (the current directory when none is given);\n"
    "             a folder without level files starts a new world\n"
    "  PACK       a world's pack (NAME.ostravel or NAME.zip): checked by the pack\n"
    "             rules (a refused pack gets one line naming the entry and the\n"
    "             reason), unpacked into a new folder beside it (NAME, or\n"
    "             NAME-2, ... when taken), which is then edited; the pack itself\n"
    "             is never changed\n"
    "  --         ends the options: what follows is a world, whatever its name\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 when closed, 1 when the window cannot be opened or the pack\n"
    "is refused, 2 for a wrong command line, 143 when ended by SIGTERM.\n";

}  // namespace

int main(int argc, char** argv) {
    const ToolOptions options = ToolOptions::parse(argc, argv);
    int status = 0;
    if (options.answered("ostravel-editor", usageText, helpText, 0, 1, status)) {
        return status;
    }
    // SIGTERM ends the editor (status 143) rather than SDL's quit request,
    // which would ask about unsaved changes.
    EditorApp::endOnTermination();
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
    std::string directory = options.worlds.empty() ? "." : options.worlds.front();
    std::string unpacked;
    if (packrules::isPackName(directory) && !std::filesystem::is_directory(directory)) {
        const std::string shown = visibleText(directory);
        PackOpening opening(directory);
        if (!opening.unpack()) {
            std::fprintf(stderr, "ostravel-editor: %s: %s\n", shown.c_str(),
                         opening.problem().c_str());
            return 1;
        }
        if (!opening.ignored().empty()) {
            std::printf("ostravel-editor: %s: %s\n", shown.c_str(), opening.ignored().c_str());
        }
        unpacked = "Unpacked " + shown + " into " + visibleText(opening.folder()) +
                   ", which is edited here; the pack is left as it is.";
        std::printf("ostravel-editor: unpacked %s into %s\n", shown.c_str(),
                    visibleText(opening.folder()).c_str());
        std::fflush(stdout);
        directory = opening.folder();
    }
    EditorApp app(directory, shipped, OSTRAVEL_EDITOR_FONT);
    if (!app.ready()) {
        std::fprintf(stderr, "ostravel-editor: %s\n", app.error().c_str());
        return 1;
    }
    if (!unpacked.empty()) {
        app.tell(unpacked);
    }
    return app.run();
}
