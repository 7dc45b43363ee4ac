#include "PackOpening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "PackReader.h"
#include "world/PackRules.h"

namespace {

constexpr int maxNumber = 1000;

mode_t currentUmask() {
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

// Renames the folder from to `to` unless something of that name exists:
// EEXIST when it does.
int renameNew(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // A file system that cannot rename without replacing: claim the name
    // with an empty folder first, which only a folder of ours then replaces.
    if (mkdir(to.c_str(), 0700) != 0) {
        return errno;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        rmdir(to.c_str());
        return error;
    }
    return 0;
}

}  // namespace

PackOpening::PackOpening(std::string pack) : pack(std::move(pack)) {}

bool PackOpening::unpack() {
    const std::size_t slash = pack.find_last_of('/');
    const std::string beside = slash == std::string::npos ? "" : pack.substr(0, slash + 1);
    const std::string name = packrules::worldName(pack);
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
        const int result = renameNew(hidden, target);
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
