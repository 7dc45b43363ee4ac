/*
 * Finds the running program's directory through /proc and joins relative paths to a home purely as
 * text.
 */
#include "ProgramLocation.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

std::string programDirectory() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    // readlink writes no terminating NUL, so the length it returned bounds the text.
    const std::string self(path, static_cast<std::size_t>(length));
    return self.substr(0, self.rfind('/'));
}

std::string installedPath(const std::string& home, const std::string& relative) {
    return (std::filesystem::path(home) / relative).lexically_normal().string();
}
