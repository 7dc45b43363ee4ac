/*
 * Opens a path, finds out what it is from the open descriptor rather than from the name, and keeps
 * the descriptor only for a regular file or a directory. The object owns that descriptor until
 * release hands it to a stream; readAll goes through release, so the contents can be read once.
 */
#include "common/ReadableFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

ReadableFile::ReadableFile(const std::string& path) {
    // Opening a named pipe for reading waits for a writer unless told not
    // to; nothing is read before the type is known.
    descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        what = errno == ENOENT ? State::Missing : State::Unreadable;
        why = std::strerror(errno);
        return;
    }
    if (fstat(descriptor, &status) != 0) {
        what = State::Unreadable;
        why = std::strerror(errno);
    } else if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        what = State::Open;
        why = S_ISDIR(status.st_mode) ? std::strerror(EISDIR) : "";
        // Reads of a regular file wait for the disk as they always did.
        const int flags = fcntl(descriptor, F_GETFL);
        if (flags == -1 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == -1) {
            what = State::Unreadable;
            why = std::strerror(errno);
        }
    } else {
        what = State::NotRegular;
        why = std::string(fileKind(status.st_mode)) + ", not a regular file";
        // An ordinary open fails on a socket, so it does not count as one that opens and gives
        // nothing.
        readsAsEmpty = !S_ISSOCK(status.st_mode);
    }
    if (what != State::Open) {
        ::close(descriptor);
        // The destructor closes what is not negative, so this prevents a second close.
        descriptor = -1;
    }
}

ReadableFile::~ReadableFile() {
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

std::FILE* ReadableFile::release() {
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* stream = fdopen(descriptor, "r");
    // Ownership moves only when the stream exists; after a failed fdopen the destructor still
    // closes the descriptor.
    if (stream != nullptr) {
        descriptor = -1;
    }
    return stream;
}

bool ReadableFile::readAll(std::string& bytes, std::size_t limit) {
    bytes.clear();
    // The state stays Open after a release, so the null stream below is what stops a second read.
    if (!isOpen() || isDirectory()) {
        return false;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(release(), std::fclose);
    if (!in) {
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    // With a limit of 10, a 25-byte file gives 11 bytes: enough to show it is too long without
    // reading the rest.
    while (bytes.size() <= limit &&
           (n = std::fread(buffer, 1, std::min(sizeof buffer, limit + 1 - bytes.size()),
                           in.get())) > 0) {
        bytes.append(buffer, n);
    }
    return true;
}

const char* fileKind(mode_t mode) {
    if (S_ISREG(mode)) {
        return "a regular file";
    }
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe (FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "a socket";
}

std::string wholeFile(const std::string& path) {
    std::string bytes;
    ReadableFile(path).readAll(bytes);
    return bytes;
}
