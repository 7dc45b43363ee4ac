/*
 * Makes, locks and removes private directories under one cache root, using two flock locks. The
 * lock on the root is held briefly, while directories are swept and made; the lock on a directory
 * lasts as long as it is in use. A directory whose lock can be had at once counts as left behind,
 * which works after a crash because the kernel drops a lock with its last descriptor.
 */
#include "PrivateWorldDir.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

const char* const prefix = "pack-";

// Makes each missing folder of an absolute path, mode 0700 (what the XDG
// base directory rules ask of the cache's folders).
bool makeFolders(const std::string& path) {
    // Starting at 1 skips the leading slash: /home/a/.cache is made as /home, /home/a,
    // /home/a/.cache. EEXIST passes for a plain file too; lockedRoot finds that out when it opens
    // the root as a directory.
    std::size_t at = 1;
    while (at <= path.size()) {
        const std::size_t slash = path.find('/', at);
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
        if (slash == std::string::npos) {
            break;
        }
        at = slash + 1;
    }
    return true;
}

// The root, made if need be and locked: every directory is made and every
// sweep done under this lock, so a sweep never takes a directory between
// its making and its lock. -1 with the reason.
int lockedRoot(std::string& why) {
    const std::string root = PrivateWorldDir::root();
    if (root.empty()) {
        why = "no home directory to keep a cache in (HOME is not set)";
        return -1;
    }
    if (!makeFolders(root)) {
        why = "cannot make " + root + ": " + std::strerror(errno);
        return -1;
    }
    const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        why = root + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        return -1;
    }
    if (info.st_uid != getuid()) {
        why = root + " belongs to someone else";
        close(fd);
        return -1;
    }
    // Waits while another program holds the root. A signal can interrupt the wait, so EINTR tries
    // again. The caller gives the lock up by closing the returned descriptor.
    while (flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            why = "cannot lock " + root + ": " + std::strerror(errno);
            close(fd);
            return -1;
        }
    }
    return fd;
}

int sweepUnder(int rootFd) {
    const std::string root = PrivateWorldDir::root();
    // The names are collected first, so that nothing is deleted while the folder is still being
    // read.
    std::vector<std::string> names;
    if (DIR* listing = opendir(root.c_str())) {
        while (const dirent* entry = readdir(listing)) {
            if (std::strncmp(entry->d_name, prefix, std::strlen(prefix)) == 0) {
                names.push_back(entry->d_name);
            }
        }
        closedir(listing);
    }
    int removed = 0;
    for (const std::string& name : names) {
        const int fd =
            openat(rootFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        // LOCK_NB skips a directory in use instead of waiting for its game to end. The lock taken
        // here is held until the removal is over.
        if (fstat(fd, &info) == 0 && info.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(root + "/" + name, ignored);
            ++removed;
        }
        close(fd);
    }
    return removed;
}

}  // namespace

std::string PrivateWorldDir::root() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative value is passed over, as is a relative HOME below, since the root would then
    // depend on the current directory.
    if (cache != nullptr && cache[0] == '/') {
        return std::string(cache) + "/ostravel";
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] != '/') {
        return "";
    }
    return std::string(home) + "/.cache/ostravel";
}

int PrivateWorldDir::sweep() {
    std::string why;
    const int rootFd = lockedRoot(why);
    if (rootFd < 0) {
        return 0;
    }
    const int removed = sweepUnder(rootFd);
    close(rootFd);
    return removed;
}

PrivateWorldDir::PrivateWorldDir() {
    const int rootFd = lockedRoot(why);
    if (rootFd < 0) {
        why = "cannot make a private directory: " + why;
        return;
    }
    sweepUnder(rootFd);
    std::string name = root() + "/" + prefix + "XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
        why = "cannot make a private directory in " + root() + ": " + std::strerror(errno);
        close(rootFd);
        return;
    }
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || flock(fd, LOCK_EX | LOCK_NB) != 0) {
        why = "cannot lock " + name + ": " + std::strerror(errno);
        if (fd >= 0) {
            close(fd);
        }
        rmdir(name.c_str());
        close(rootFd);
        return;
    }
    // Another program may sweep from here on, and it finds the new directory locked. The members
    // are set after the last step that can fail, so ready() stays false on the paths above.
    close(rootFd);
    where = name;
    lock = fd;
}

PrivateWorldDir::~PrivateWorldDir() {
    remove();
}

void PrivateWorldDir::lockOutlivesThisProgram() {
    if (lock >= 0) {
        // Clearing close-on-exec lets the descriptor survive exec. The inherited copies share one
        // lock, which lasts until the last of them is closed.
        fcntl(lock, F_SETFD, 0);
    }
}

void PrivateWorldDir::remove() {
    // Makes a second call do nothing, such as the destructor's after an explicit remove().
    if (lock < 0) {
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(where, ignored);
    close(lock);
    lock = -1;
}
