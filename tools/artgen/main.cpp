// artgen: makes the game's bitmaps from the art sources.
//
//   artgen --art tools/art --out data      writes every bitmap into data/
//   artgen --art tools/art --check data    fails when data/ differs from
//                                          what the sources make
//   ... --icons dist/icons                 also writes (or checks) the
//                                          game's desktop icons there
//   ... --web-icons src/web/site           and the web page's icons there
//   ... --font src/shell/BandGlyphs.h      and the band's letters, from
//                                          font.txt, as the game's header
//   artgen --list-tiles                    prints "type blocks|walk name"
//                                          for every tile type

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ArtSet.h"
#include "BandFont.h"
#include "TileTypes.h"
#include "ToolText.h"
#include "common/Constants.h"
#include "common/ReadableFile.h"

namespace fs = std::filesystem;

namespace {

// main returns this 2 as the exit status for a command line it cannot use.
int usage() {
    std::fprintf(stderr,
                 "usage: artgen --art ART_DIR --out DATA_DIR [--icons ICON_DIR] "
                 "[--web-icons ICON_DIR] [--font HEADER]\n"
                 "       artgen --art ART_DIR --check DATA_DIR [--icons ICON_DIR] "
                 "[--web-icons ICON_DIR] [--font HEADER]\n"
                 "       artgen --list-tiles\n");
    return 2;
}

int report(const std::vector<std::string>& problems) {
    return tooltext::report("artgen", problems);
}

// Each named file in `made` must be in `kept` with the same bytes.
void compare(const std::vector<std::string>& names, const fs::path& made, const fs::path& kept,
             std::vector<std::string>& problems) {
    for (const std::string& name : names) {
        // Tested first, so that an absent file gets its own message and is not reported as a
        // difference.
        if (!fs::exists(kept / name)) {
            problems.push_back((kept / name).string() + " is missing");
        } else if (wholeFile(kept / name) != wholeFile(made / name)) {
            problems.push_back((kept / name).string() + " differs from what the art sources make");
        }
    }
}

// The icon sets asked for, each with its directory.
using IconDirectories = std::vector<std::pair<artgen::ArtSet::Icons, std::string>>;

// Makes the art in a fresh temporary directory and compares it with the
// data directory (and the icon directories given) byte for byte.
int check(const artgen::ArtSet& art, const fs::path& data, const IconDirectories& iconDirectories) {
    // mkdtemp replaces the X's in place, so it needs a writable string; afterwards pattern holds
    // the name of the directory really made.
    std::string pattern = (fs::temp_directory_path() / "artgen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return report({"cannot make a temporary directory"});
    }
    const fs::path fresh = pattern;
    std::vector<std::string> problems;
    // After a failed write the comparison is skipped, since an incomplete set would add misleading
    // differences to the real problem.
    if (art.write(fresh.string(), problems)) {
        const std::vector<std::string> names = art.fileNames();
        compare(names, fresh, data, problems);
        int set = 0;
        for (const auto& [icons, directory] : iconDirectories) {
            // Each icon set gets its own subdirectory, icons0, icons1 and so on, so files of the
            // same name in two sets cannot overwrite each other before they are compared.
            const fs::path made = fresh / ("icons" + std::to_string(set++));
            if (art.writeIcons(icons, made.string(), problems)) {
                compare(art.iconFileNames(icons), made, directory, problems);
            }
        }
        tooltext::reportStrays(data, names, ".bmp", "art sources", problems);
        // The hint is itself a line in problems, so it may only join a real problem; added
        // unconditionally, it would suppress the success message below.
        if (!problems.empty()) {
            problems.push_back("to rebuild the art: cmake --build BUILD_DIR --target art");
        }
    }
    // With an error code remove_all reports a failed removal without throwing, so a leftover
    // temporary directory does not change the verdict.
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    if (problems.empty()) {
        std::printf("artgen: %zu bitmaps in %s match the art sources\n", art.fileNames().size(),
                    data.string().c_str());
        for (const auto& [icons, directory] : iconDirectories) {
            std::printf("artgen: %zu icons in %s match the art sources\n",
                        art.iconFileNames(icons).size(), directory.c_str());
        }
    }
    return report(problems);
}

}  // namespace

// The name comes last because it can contain spaces: a line such as "1 blocks stone wall" has to
// be split at the first two spaces only. Whether a type blocks is asked of the game's own
// function, so the list follows its rule.
int listTiles() {
    for (int type = 0; type < artgen::tile::count; ++type) {
        std::printf("%d %s %s\n", type, game::isSolidTileType(type) ? "blocks" : "walk",
                    artgen::tile::names[type]);
    }
    return 0;
}

// Both modes need the art to build, and the font to be read if one is asked for. Checking then
// returns before any output directory is touched. Writing goes on to bitmaps, font header and
// icons in that order and stops at the first failure, leaving in place what was already written.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--list-tiles") {
        return listTiles();
    }
    std::string artDirectory;
    std::string outDirectory;
    std::string checkDirectory;
    std::string fontHeader;
    IconDirectories iconDirectories;
    // Options come in pairs with their value. The bound keeps argv[i + 1] in range, so a last
    // option without a value is not read here but caught by the count below.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--art") {
            artDirectory = argv[i + 1];
        } else if (option == "--out") {
            outDirectory = argv[i + 1];
        } else if (option == "--check") {
            checkDirectory = argv[i + 1];
        } else if (option == "--icons") {
            // Icon options add up, each appending a directory, while a repeated --art, --out,
            // --check or --font keeps only the last value.
            iconDirectories.emplace_back(artgen::ArtSet::Icons::desktop, argv[i + 1]);
        } else if (option == "--font") {
            fontHeader = argv[i + 1];
        } else if (option == "--web-icons") {
            iconDirectories.emplace_back(artgen::ArtSet::Icons::web, argv[i + 1]);
        } else {
            return usage();
        }
    }
    // argc includes the program's name, so complete pairs make it odd: "--art A --out B" gives 5.
    // Comparing the two empty() results refuses both neither and both of --out and --check,
    // leaving exactly one mode.
    if (argc % 2 == 0 || artDirectory.empty() || outDirectory.empty() == checkDirectory.empty()) {
        return usage();
    }

    artgen::ArtSet art(artDirectory);
    std::vector<std::string> problems;
    if (!art.build(problems)) {
        return report(problems);
    }
    artgen::BandFont font;
    if (!fontHeader.empty() && !font.read(artDirectory, problems)) {
        return report(problems);
    }
    if (!checkDirectory.empty()) {
        // The header is compared in memory, without a temporary file, and a difference ends the
        // run before the bitmaps are looked at.
        if (!fontHeader.empty() && wholeFile(fontHeader) != font.header()) {
            return report({fontHeader + " differs from what font.txt makes",
                           "to rebuild the art: cmake --build BUILD_DIR --target art"});
        }
        return check(art, checkDirectory, iconDirectories);
    }
    fs::create_directories(outDirectory);
    if (!art.write(outDirectory, problems)) {
        return report(problems);
    }
    std::printf("artgen: wrote %zu bitmaps to %s\n", art.fileNames().size(), outDirectory.c_str());
    if (!fontHeader.empty()) {
        std::ofstream out(fontHeader, std::ios::binary);
        out << font.header();
        // A stream that failed to open or to write stays in its failed state, so this one test
        // after the flush covers opening, writing and flushing.
        if (!out.flush()) {
            return report({fontHeader + ": cannot be written"});
        }
        std::printf("artgen: wrote the band's letters to %s\n", fontHeader.c_str());
    }
    // Sets are written in the order of the command line, each into the directory given with it.
    for (const auto& [icons, directory] : iconDirectories) {
        if (!art.writeIcons(icons, directory, problems)) {
            return report(problems);
        }
        std::printf("artgen: wrote %zu icons to %s\n", art.iconFileNames(icons).size(),
                    directory.c_str());
    }
    return 0;
}
