#pragma once

#include <cstdint>

#include "world/PackRules.h"

// Counts a pack's bytes while they are inflated, whatever the headers
// declared: an entry that inflates past its declared size, past the bound
// of one file or takes the pack past its bound is refused as soon as the
// count gets there, so a header that lies about sizes (a zip bomb) costs no
// more than one read past the truth; an entry that ends short of its
// declared size, or whose bytes do not match their CRC, is refused too,
// never kept as a silently cut file.
class PackCount {
  public:
    // Starts counting an entry's bytes.
    void begin(const PackEntry& entry);
    // More bytes inflated from the entry. False once the pack is refused:
    // the reader stops inflating.
    bool add(std::uint64_t bytes);
    // The entry's data has ended; crc is the CRC-32 of all its bytes. False
    // when the pack is refused.
    bool end(std::uint32_t crc);

    const PackRefusal& refusal() const { return why; }
    // Every byte counted so far.
    std::uint64_t total() const { return totalBytes; }

  private:
    PackEntry current;
    std::uint64_t entryBytes = 0;
    std::uint64_t totalBytes = 0;
    PackRefusal why;
};
