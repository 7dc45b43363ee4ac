// Arbitrary bytes as a map file: read straight from bytes and through a
// stdio stream (as the game reads it), both held to the reference reading.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ReferenceParse.h"
#include "world/LevelReader.h"

using fuzzcheck::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t cells = 260;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    LevelReader fromBytes(bytes);
    const MapNumbers map = readMapNumbers(fromBytes, static_cast<int>(cells));

    fuzzcheck::Reference reference(bytes);
    std::vector<int> expected;
    while (expected.size() < cells) {
        const auto number = reference.number();
        if (!number) {
            break;
        }
        expected.push_back(*number);
    }

    check(map.numbers.size() <= cells, "a map read gave more than 260 numbers");
    check(map.complete == (map.numbers.size() == cells), "complete disagrees with the count");
    check(map.numbers == expected, "map numbers differ from the reference reading");
    if (map.complete) {
        // What follows the last cell is left where it was.
        int after = 0;
        const bool more = fromBytes.readNumber(after);
        const auto expectedAfter = reference.number();
        check(more == expectedAfter.has_value() && (!more || after == *expectedAfter),
              "the map read took more than its 260 numbers");
    }

    fuzzcheck::MemoryFile file(bytes);
    if (file.get() != nullptr) {
        LevelReader fromFile(file.get());
        const MapNumbers viaFile = readMapNumbers(fromFile, static_cast<int>(cells));
        check(viaFile.complete == map.complete && viaFile.numbers == map.numbers,
              "a map read from a stream differs from the same bytes read directly");
    }
    return 0;
}
