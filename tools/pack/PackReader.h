#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "world/PackRules.h"

struct zip;

// Unpacks a pack on the desktop: libzip reads the container (its central
// directory checked against every local header), the pack rules decide what
// may be unpacked, and the world's files are inflated with their bytes
// counted, each written new under the world's own name into a directory of
// the caller's. The pack itself is only read.
class PackReader {
  public:
    explicit PackReader(std::string path);

    // Unpacks into the directory open as `into` (empty, the caller's own),
    // each file created with `mode` (less the umask). False with problem()
    // when the pack is refused or cannot be read, or a file cannot be
    // written: what was written by then is the caller's to remove, with
    // the directory.
    bool unpack(int into, mode_t mode);

    // One line: `refused: "ENTRY": REASON` (or `refused: REASON`),
    // `cannot be read: ...`, or `cannot be unpacked: ...`.
    const std::string& problem() const { return why; }
    // The entries left alone, in one line, or "".
    std::string ignored() const { return decided.ignoredText(); }

  private:
    bool refuse(const PackRefusal& refusal);
    // libzip's archive on a descriptor of its own; null with why set.
    struct zip* openZip(int fd, int flags);
    // What the central directory says of each entry. False with why set.
    bool readEntries(int fd, std::vector<PackEntry>& entries);

    std::string path;
    PackPlan decided;
    std::string why;
};
