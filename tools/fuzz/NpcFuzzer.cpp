// Arbitrary bytes as an NPC file: read straight from bytes and through a
// stdio stream (as the game reads it), both held to the reference reading.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "ReferenceParse.h"
#include "world/LevelReader.h"

using fuzzcheck::check;

namespace {

constexpr std::size_t whole = std::numeric_limits<std::size_t>::max();

bool sameRecord(const NpcRecord& a, const NpcRecord& b) {
    return a.x == b.x && a.y == b.y && a.text == b.text && a.failed == b.failed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    LevelReader fromBytes(bytes);
    const NpcRecord record = readNpcRecord(fromBytes);

    // Once one part is missing, the parts after it are not read.
    fuzzcheck::Reference reference(bytes);
    const std::optional<int> x = reference.number();
    const std::optional<int> y = x ? reference.number() : std::nullopt;
    const std::optional<std::string> word = y ? reference.word(npcTextLength) : std::nullopt;
    const std::string text = word ? word->substr(0, word->find('\0')) : std::string();

    fuzzcheck::checkKeptWord(record.text);
    check(record.x == x.value_or(0), "NPC x differs from the reference");
    check(record.y == y.value_or(0), "NPC y differs from the reference");
    check(record.text == text, "NPC text differs from the reference");
    check(record.failed == !word.has_value(), "failed disagrees with the parts read");
    if (!record.failed) {
        // The reader stops right after the kept part of the word.
        std::string rest;
        const bool more = fromBytes.readWord(rest, whole);
        const auto expectedRest = reference.word(whole);
        check(more == expectedRest.has_value() && (!more || rest == *expectedRest),
              "the NPC read took more than its record");
    }

    fuzzcheck::MemoryFile file(bytes);
    if (file.get() != nullptr) {
        LevelReader fromFile(file.get());
        check(sameRecord(readNpcRecord(fromFile), record),
              "an NPC record read from a stream differs from the same bytes read directly");
    }
    return 0;
}
