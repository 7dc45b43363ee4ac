// The pack rules for the page (src/world/PackRules and PackCount), built as
// a small WebAssembly module of their own (pack_check.js, pack_check.wasm)
// that the page loads when a pack is opened. The page reads the container
// with its zip library and asks here, as the desktop's programs ask in
// tools/pack: what each entry is before anything is inflated, then the
// bytes of each world file as they are inflated, and their CRC.
//
// The game's own module cannot be asked: a pack is checked before the
// game's main (a ?world= link) and after the game has ended (its static
// objects are gone then), and the game's memory is never touched by a pack.
//
// One pack at a time. Every text handed back stays valid until the next
// call.

#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "world/PackCount.h"
#include "world/PackRules.h"

namespace {

struct Check {
    std::vector<PackEntry> entries;
    PackPlan plan;
    PackCount count;
    std::string text;
};

Check& check() {
    static Check current;
    return current;
}

const char* answer(const std::string& text) {
    check().text = text;
    return check().text.c_str();
}

std::uint64_t wholeBytes(double bytes) {
    return bytes <= 0 ? 0 : static_cast<std::uint64_t>(bytes);
}

}  // namespace

extern "C" {

// Forgets the last pack.
EMSCRIPTEN_KEEPALIVE void pack_start() {
    check() = Check{};
}

EMSCRIPTEN_KEEPALIVE int pack_is_pack_name(const char* name) {
    return packrules::isPackName(name) ? 1 : 0;
}

// NAME for NAME.ostravel or NAME.zip.
EMSCRIPTEN_KEEPALIVE const char* pack_world_name(const char* name) {
    return answer(packrules::worldName(name));
}

// The refusal of a pack of that many entries, or "".
EMSCRIPTEN_KEEPALIVE const char* pack_count_refusal(double entries) {
    return answer(packrules::countRefusal(wholeBytes(entries)).text());
}

// One entry as the central directory tells it: its name as stored (length
// bytes, any of them 0), external attributes, general-purpose flags,
// method, declared uncompressed size and CRC-32.
EMSCRIPTEN_KEEPALIVE void pack_entry(const char* name, int length, std::uint32_t attributes,
                                     int flags, int method, double size, std::uint32_t crc) {
    PackEntry entry;
    entry.name.assign(name, static_cast<std::size_t>(length > 0 ? length : 0));
    entry.attributes = attributes;
    entry.flags = static_cast<std::uint16_t>(flags);
    entry.method = static_cast<std::uint16_t>(method);
    entry.size = wholeBytes(size);
    entry.crc = crc;
    check().entries.push_back(std::move(entry));
}

// Judges the entries handed over: the refusal, or "" when the pack may be
// unpacked.
EMSCRIPTEN_KEEPALIVE const char* pack_plan() {
    check().plan = packrules::plan(check().entries);
    return answer(check().plan.refusal.text());
}

// The world's files of the pack, once planned: how many, and for each its
// entry (its place among those handed over) and the world's name for it.
EMSCRIPTEN_KEEPALIVE int pack_files() {
    return static_cast<int>(check().plan.files.size());
}

EMSCRIPTEN_KEEPALIVE int pack_file_entry(int file) {
    return static_cast<int>(check().plan.files.at(static_cast<std::size_t>(file)).entry);
}

EMSCRIPTEN_KEEPALIVE const char* pack_file_name(int file) {
    return answer(check().plan.files.at(static_cast<std::size_t>(file)).name);
}

// The line that names the entries left alone, or "".
EMSCRIPTEN_KEEPALIVE const char* pack_ignored() {
    return answer(check().plan.ignoredText());
}

// Counting a world file's bytes while they are inflated: begin, add for
// every piece (0 once refused: stop inflating), end with the CRC-32 of all
// of them (0 when refused). pack_count_refusal_text says why.
EMSCRIPTEN_KEEPALIVE void pack_begin(int entry) {
    check().count.begin(check().entries.at(static_cast<std::size_t>(entry)));
}

EMSCRIPTEN_KEEPALIVE int pack_add(double bytes) {
    return check().count.add(wholeBytes(bytes)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int pack_end(std::uint32_t crc) {
    return check().count.end(crc) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* pack_count_refusal_text() {
    return answer(check().count.refusal().text());
}

// What the container's reader finds wrong, in the desktop's words.
EMSCRIPTEN_KEEPALIVE const char* pack_not_a_zip() {
    return answer(packrules::notAZip().text());
}

EMSCRIPTEN_KEEPALIVE const char* pack_inconsistent_headers() {
    return answer(packrules::inconsistentHeaders().text());
}

EMSCRIPTEN_KEEPALIVE const char* pack_damaged_data(int entry) {
    return answer(
        packrules::damagedData(check().entries.at(static_cast<std::size_t>(entry)).name).text());
}

}  // extern "C"
