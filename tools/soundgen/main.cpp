// soundgen: makes the game's sounds from their text sources.
//
//   soundgen --sounds tools/sound --out data      writes every sound into data/
//   soundgen --sounds tools/sound --check data    fails when data/ differs from
//                                                 what the sources make
//   ... --list                                    also prints each sound's
//                                                 length and levels

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SoundSet.h"
#include "ToolText.h"
#include "common/ReadableFile.h"

namespace fs = std::filesystem;

namespace {

// Ends with status 2 for a wrong command line, before a sound is made.
int usage() {
    std::fprintf(stderr,
                 "usage: soundgen --sounds SOUND_DIR --out DATA_DIR [--list]\n"
                 "       soundgen --sounds SOUND_DIR --check DATA_DIR [--list]\n");
    return 2;
}

// What this returns becomes the program's exit status. check() calls it with an empty list too, so
// it also decides the status of a full match.
int report(const std::vector<std::string>& problems) {
    return tooltext::report("soundgen", problems);
}

// Makes the sounds in a fresh temporary directory and compares them with
// the data directory byte for byte.
int check(const soundgen::SoundSet& sounds, const fs::path& data) {
    // mkdtemp needs the six X at the end and writes the real name over them, so this has to be a
    // string that can change; afterwards it holds the path of the new directory.
    std::string pattern = (fs::temp_directory_path() / "soundgen-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return report({"cannot make a temporary directory"});
    }
    const fs::path fresh = pattern;
    std::vector<std::string> problems;
    // When the fresh files could not be written there is nothing to compare with, and only that
    // problem is reported.
    if (sounds.write(fresh.string(), problems)) {
        const std::vector<std::string> names = sounds.fileNames();
        for (const std::string& name : names) {
            // Tested before the contents, so that a missing file is named as missing and not as
            // different.
            if (!fs::exists(data / name)) {
                problems.push_back((data / name).string() + " is missing");
            } else if (wholeFile(data / name) != wholeFile(fresh / name)) {
                problems.push_back((data / name).string() +
                                   " differs from what the sound sources make");
            }
        }
        tooltext::reportStrays(data, names, ".wav", "sound sources", problems);
        // Comes after the search for strays, so that problems found there bring the hint as well.
        if (!problems.empty()) {
            problems.push_back("to remake the sounds: cmake --build BUILD_DIR --target sounds");
        }
    }
    std::error_code ignored;
    // Runs whether or not the files matched. With an error code the call reports a failed removal
    // there instead of throwing, and the result of the check stays as it was.
    fs::remove_all(fresh, ignored);
    if (problems.empty()) {
        std::printf("soundgen: %zu sounds in %s match the sound sources\n",
                    sounds.fileNames().size(), data.string().c_str());
    }
    return report(problems);
}

}  // namespace

// Reads the options, builds all sounds in memory, and only then either compares them with a
// directory or writes them to one.
int main(int argc, char** argv) {
    std::string soundDirectory;
    std::string outDirectory;
    std::string checkDirectory;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but comes last matches no branch and ends in the usage
        // text. A value is taken as it stands, and when an option is repeated the last one counts.
        const std::string option = argv[i];
        if (option == "--list") {
            list = true;
        } else if (i + 1 < argc && option == "--sounds") {
            soundDirectory = argv[++i];
        } else if (i + 1 < argc && option == "--out") {
            outDirectory = argv[++i];
        } else if (i + 1 < argc && option == "--check") {
            checkDirectory = argv[++i];
        } else {
            return usage();
        }
    }
    // The two tests are equal when both directories are given or neither is; exactly one of them
    // must be there.
    if (soundDirectory.empty() || outDirectory.empty() == checkDirectory.empty()) {
        return usage();
    }

    soundgen::SoundSet sounds(soundDirectory);
    std::vector<std::string> problems;
    // A problem in one source stops here, before anything is written or compared.
    if (!sounds.build(problems)) {
        return report(problems);
    }
    // Printed before the check, so the list appears even when the files turn out to differ.
    if (list) {
        for (const std::string& line : sounds.describe()) {
            std::printf("%s\n", line.c_str());
        }
    }
    if (!checkDirectory.empty()) {
        return check(sounds, checkDirectory);
    }
    // Makes missing parent directories too, and accepts a directory that already exists.
    fs::create_directories(outDirectory);
    if (!sounds.write(outDirectory, problems)) {
        return report(problems);
    }
    std::printf("soundgen: wrote %zu sounds to %s\n", sounds.fileNames().size(),
                outDirectory.c_str());
    return 0;
}
