// Arbitrary bytes as an area's data file: read straight from bytes and
// through a stdio stream (as the game reads it), both held to the reference
// reading.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ReferenceParse.h"
#include "world/LevelReader.h"

using fuzzcheck::check;

namespace {

bool sameCounts(const DataCounts& a, const DataCounts& b) {
    return a.badGuys == b.badGuys && a.npcs == b.npcs && a.itemSlots == b.itemSlots &&
           a.failed == b.failed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    LevelReader fromBytes(bytes);
    const DataCounts counts = readDataCounts(fromBytes);

    // Once one count is missing, the ones after it are not read.
    fuzzcheck::Reference reference(bytes);
    const std::optional<int> badGuys = reference.number();
    const std::optional<int> npcs = badGuys ? reference.number() : std::nullopt;
    const std::optional<int> itemSlots = npcs ? reference.number() : std::nullopt;

    check(counts.badGuys == badGuys.value_or(0), "bad-guy count differs from the reference");
    check(counts.npcs == npcs.value_or(0), "NPC count differs from the reference");
    check(counts.itemSlots == itemSlots.value_or(0), "item-slot count differs from the reference");
    check(counts.failed == !itemSlots.has_value(), "failed disagrees with the counts read");
    if (!counts.failed) {
        // What follows the third count is left where it was.
        int after = 0;
        const bool more = fromBytes.readNumber(after);
        const auto expectedAfter = reference.number();
        check(more == expectedAfter.has_value() && (!more || after == *expectedAfter),
              "the data read took more than its three counts");
    }

    fuzzcheck::MemoryFile file(bytes);
    if (file.get() != nullptr) {
        LevelReader fromFile(file.get());
        check(sameCounts(readDataCounts(fromFile), counts),
              "counts read from a stream differ from the same bytes read directly");
    }
    return 0;
}
