/*
 * Unpacks a pack into a hidden folder, then renames that folder to the first free name. The reader
 * gets an open descriptor of the folder rather than its path. Each failure puts its reason in why,
 * and once the folder exists the failure also discards it, so made is set only after a rename
 * succeeded.
 */
#include "PackOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "DiskSteps.h"
#include "PackReader.h"
#include "world/PackRules.h"

namespace {

constexpr int maxNumber = 1000;

// umask() can be read only by setting it, so the old mask is put back at once. mkdtemp() makes a
// folder of mode 0700; with a mask of 022 the finished one becomes 0755.
mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

}  // namespace

PackOpening::PackOpening(std::string pack) : pack(std::move(pack)) {}

bool PackOpening::unpack() {
    const std::size_t slash = pack.find_last_of('/');
    const std::string beside = slash == std::string::npos ? "" : pack.substr(0, slash + 1);
    const std::string name = packrules::worldName(pack);
    // Same parent as the final folder, so the rename stays within one file system. mkdtemp()
    // writes the chosen name over the X's.
    std::string hidden = (beside.empty() ? "./" : beside) + "." + name + ".unpacking-XXXXXX";
    if (mkdtemp(hidden.data()) == nullptr) {
        why = "cannot be unpacked beside it: " + std::string(std::strerror(errno));
        return false;
    }
    const auto discard = [&] {
        std::error_code ignored;
        std::filesystem::remove_all(hidden, ignored);
    };
    const int into = open(hidden.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (into < 0) {
        why = "cannot be unpacked beside it: " + std::string(std::strerror(errno));
        discard();
        return false;
    }
    PackReader reader(pack);
    const bool unpacked = reader.unpack(into, 0666);
    close(into);
    if (!unpacked) {
        why = reader.problem();
        discard();
        return false;
    }
    leftAlone = reader.ignored();
    // An ordinary folder of the maker's from now on.
    chmod(hidden.c_str(), 0777 & ~currentUmask());
    for (int number = 1; number <= maxNumber; ++number) {
        const std::string target =
            beside + name + (number == 1 ? "" : "-" + std::to_string(number));
        // A taken name shows up as the rename's own error, which moves on to the next number;
        // other errors end the search.
        const int result = disksteps::renameToNew(hidden, target);
        if (result == 0) {
            made = target;
            return true;
        }
        if (result != EEXIST && result != ENOTEMPTY) {
            why = "cannot be unpacked into " + target + ": " + std::strerror(result);
            discard();
            return false;
        }
    }
    why = "cannot be unpacked: every folder name from " + name + " to " + name + "-" +
          std::to_string(maxNumber) + " is taken";
    discard();
    return false;
}
