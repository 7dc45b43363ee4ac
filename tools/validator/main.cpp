// ostravel-validate: checks that a world, a folder or a pack, makes a sound
// one. Prints one line per problem and exits 1 if there is any.
//
//   ostravel-validate [--] DIR|PACK
//   ostravel-validate --help | --version

#include <cstdio>
#include <filesystem>
#include <string>

#include "PackReader.h"
#include "PrivateWorldDir.h"
#include "ToolOptions.h"
#include "WorldValidator.h"
#include "common/VisibleText.h"
#include "world/PackRules.h"

namespace {

const char* const usageText =
    "Usage: ostravel-validate [--] DIR|PACK\n"
    "       ostravel-validate --help | --version\n";

const char* const helpText =
    "Checks that a world makes one Ostravel can load and the player can play\n"
    "through: its files read cleanly, the border is walled, neighbouring areas'\n"
    "passages line up, nothing stands in a wall, and every area, starting item\n"
    "and person can be reached. Prints one line per problem, then a summary.\n"
    "Exit status: 0 for a sound world, 1 when there are problems, 2 for a wrong\n"
    "command line.\n"
    "\n"
    "  DIR        a world's folder: the game's data folder, or one made with\n"
    "             ostravel-editor\n"
    "  PACK       a world's pack (NAME.ostravel or NAME.zip): checked by the pack\n"
    "             rules first (a refused pack gets one line naming the entry and\n"
    "             the reason), then unpacked into a private directory under\n"
    "             $XDG_CACHE_HOME/ostravel (~/.cache), checked as a folder and\n"
    "             removed; the pack itself is never changed\n"
    "  --         ends the options: what follows is a world, whatever its name\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

// Every mention of `from` in text made `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    if (from.empty()) {
        return text;
    }
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Checks the world in directory, naming it `shown` in the report, and
// gives the exit status. `inside` is how the directory is written in the
// problems, `outside` what the report says instead.
int report(const std::string& directory, const std::string& shown, const std::string& inside,
           const std::string& outside) {
    WorldValidator validator(directory);
    const auto problems = validator.run();
    for (const std::string& problem : problems) {
        std::printf("validator: %s\n", replaced(problem, inside, outside).c_str());
    }
    if (!problems.empty()) {
        std::printf("validator: %s: %zu problem(s); %s\n", shown.c_str(), problems.size(),
                    validator.summary().c_str());
        return 1;
    }
    std::printf("validator: %s: no problems; %s\n", shown.c_str(), validator.summary().c_str());
    return 0;
}

int checkPack(const std::string& pack) {
    const std::string shown = visibleText(pack);
    PrivateWorldDir place;
    if (!place.ready()) {
        std::printf("validator: %s: %s\n", shown.c_str(), place.error().c_str());
        return 1;
    }
    PackReader reader(pack);
    if (!reader.unpack(place.descriptor(), 0600)) {
        std::printf("validator: %s: %s\n", shown.c_str(), reader.problem().c_str());
        return 1;
    }
    if (!reader.ignored().empty()) {
        std::printf("validator: %s: %s\n", shown.c_str(), reader.ignored().c_str());
    }
    // The files are named as they are in the pack: PACK/level00.map.
    return report(place.path(), shown, place.path() + "/", shown + "/");
}

}  // namespace

int main(int argc, char** argv) {
    const ToolOptions options = ToolOptions::parse(argc, argv);
    int status = 0;
    if (options.answered("ostravel-validate", usageText, helpText, 1, 1, status)) {
        return status;
    }
    const std::string& world = options.worlds.front();
    if (packrules::isPackName(world) && !std::filesystem::is_directory(world)) {
        return checkPack(world);
    }
    return report(world, world, "", "");
}
