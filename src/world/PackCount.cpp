/*
 * Keeps two running counts, one for the current entry and one for the whole pack, and keeps the
 * first broken rule as a refusal that sticks. Call begin for an entry, add for its bytes as they
 * are inflated, then end; begin resets only the entry's count, so the pack's total carries over.
 */
#include "world/PackCount.h"

#include <string>

void PackCount::begin(const PackEntry& entry) {
    current = entry;
    entryBytes = 0;
}

bool PackCount::add(std::uint64_t bytes) {
    if (why.refused()) {
        return false;
    }
    entryBytes += bytes;
    totalBytes += bytes;
    if (entryBytes > current.size) {
        why = {current.name, "inflates to more than the " + std::to_string(current.size) +
                                 " bytes its header declares"};
    } else if (entryBytes > packrules::maxFileBytes) {
        why = {current.name, "inflates to more than 64 MB, the bound for one file"};
    } else if (totalBytes > packrules::maxPackBytes) {
        why = {current.name, "takes the pack past 256 MB uncompressed, the bound for a pack"};
    }
    return !why.refused();
}

bool PackCount::end(std::uint32_t crc) {
    if (why.refused()) {
        return false;
    }
    // add has already refused any excess, so only a shortfall is left to find.
    if (entryBytes < current.size) {
        why = {current.name, "cut short: " + std::to_string(entryBytes) + " of the " +
                                 std::to_string(current.size) + " bytes its header declares"};
    } else if (crc != current.crc) {
        why = {current.name, "its bytes do not match their CRC (damaged)"};
    }
    return !why.refused();
}
