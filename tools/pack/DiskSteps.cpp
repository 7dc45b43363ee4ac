/*
 * Writes whole buffers and renames without replacing, falling back to other system calls where
 * renameat2 cannot do it.
 */
#include "DiskSteps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace disksteps {

bool writeAll(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // After 4 of 10 bytes, the next round writes 6 from bytes + 4.
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

int renameToNew(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Only these two mean the call or its flag is unsupported; EEXIST and the rest are final
    // answers.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    struct stat info {};
    if (lstat(from.c_str(), &info) != 0) {
        return errno;
    }
    if (!S_ISDIR(info.st_mode)) {
        // link fails with EEXIST if the name is taken, so testing and claiming are one step.
        if (link(from.c_str(), to.c_str()) != 0) {
            return errno;
        }
        unlink(from.c_str());
        return 0;
    }
    // A rename replaces an empty folder only: the one made here.
    if (mkdir(to.c_str(), 0700) != 0) {
        return errno;
    }
    if (rename(from.c_str(), to.c_str()) != 0) {
        // Kept because rmdir may overwrite errno.
        const int error = errno;
        rmdir(to.c_str());
        return error;
    }
    return 0;
}

}  // namespace disksteps
