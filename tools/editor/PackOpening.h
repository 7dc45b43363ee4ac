#pragma once

#include <string>

// The editor opens a pack by unpacking it into a new folder beside it, which
// it then edits: NAME for NAME.ostravel, or NAME-2, NAME-3, ... when that
// name is taken (an existing folder or file is never written into). The
// files are unpacked into a hidden private folder first and it is renamed
// only once the pack passed every rule, so a refused pack leaves nothing
// behind. The pack itself is only read.
class PackOpening {
  public:
    explicit PackOpening(std::string pack);

    // False with problem() when the pack is refused or cannot be unpacked.
    bool unpack();
    // The new folder, named from where the pack is.
    const std::string& folder() const { return made; }
    const std::string& problem() const { return why; }
    // The entries left alone, in one line, or "".
    const std::string& ignored() const { return leftAlone; }

  private:
    std::string pack;
    std::string made;
    std::string why;
    std::string leftAlone;
};
