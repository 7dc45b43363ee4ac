#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A world in one file: a pack is an ordinary zip archive (NAME.ostravel, or
// NAME.zip) holding the world's files under the names of the world's file
// list, at its root or inside one top-level folder. Packs come from anyone,
// so what a pack may hold is decided here, once, with no window and no zip
// library: every program that opens a pack (the launcher, the validator,
// the editor, the page) reads the container with a zip library of its own,
// hands over what it tells of each entry, and takes the verdict from here.
// PackCount then counts the bytes as they are inflated.

// What the central directory tells of one entry, before anything is
// inflated.
struct PackEntry {
    // The name as stored, byte for byte. (libzip, on the desktop, gives a
    // NUL byte in a name as a space; the name is then judged with the
    // space, and the files unpacked take the world's own names anyway.)
    std::string name;
    // The external attributes: a Unix mode in the upper 16 bits (when the
    // archiver wrote one), MS-DOS attributes in the lowest byte.
    std::uint32_t attributes = 0;
    // The general-purpose bit flags; bit 0 marks an encrypted entry.
    std::uint16_t flags = 0;
    // The compression method.
    std::uint16_t method = 0;
    // The declared uncompressed size and CRC-32: what inflating must give.
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Why a pack is refused: the entry it is about ("" when it is about the
// pack as a whole) and the reason, which names nothing of the entry.
struct PackRefusal {
    std::string entry;
    std::string reason;

    bool refused() const { return !reason.empty(); }
    // `"ENTRY": REASON` (the name with any control character in caret form,
    // so it cannot drive a terminal), or REASON alone.
    std::string text() const;
};

// One of the world's files in the pack.
struct PackFile {
    // Its place among the entries handed over.
    std::size_t entry = 0;
    // The world's name for it, which is what it is written as.
    std::string name;
};

// What to do with a pack's entries.
struct PackPlan {
    // Set when the pack is refused; nothing may then be inflated.
    PackRefusal refusal;
    // The top-level folder the world's files sit in ("mine/"), or "".
    std::string folder;
    // The world's files, in the entries' order.
    std::vector<PackFile> files;
    // Every other entry's name (readmes, __MACOSX/, thumbnails), left alone.
    std::vector<std::string> ignored;

    // `ignored, not among the world's files: "README.txt", "__MACOSX/"`, or
    // "" when nothing is ignored.
    std::string ignoredText() const;
};

namespace packrules {

// The bounds: entries in a pack, bytes of one file and of all of them
// uncompressed, bytes of a name.
constexpr std::size_t maxEntries = 1000;
constexpr std::uint64_t maxFileBytes = 64u * 1024 * 1024;
constexpr std::uint64_t maxPackBytes = 256u * 1024 * 1024;
constexpr std::size_t maxNameBytes = 255;

// The only methods read: stored and deflate.
constexpr std::uint16_t stored = 0;
constexpr std::uint16_t deflated = 8;

// The extension of a pack; a plain .zip is taken as well.
constexpr const char* extension = ".ostravel";

// Whether a path names a pack by its extension: .ostravel or .zip, in any
// case.
bool isPackName(const std::string& path);
// NAME for .../NAME.ostravel or .../NAME.zip: the name of the folder a pack
// is unpacked into.
std::string worldName(const std::string& path);

// The refusal of a pack holding that many entries, or none: a reader asks
// before it looks at the entries.
PackRefusal countRefusal(std::uint64_t entries);

// Decides, from the central directory alone, whether the pack may be
// unpacked, where its world sits and which entries are the world's files.
PackPlan plan(const std::vector<PackEntry>& entries);

// The refusals the container's reader finds before or while inflating, in
// the same words on every side.
PackRefusal notAZip();
PackRefusal inconsistentHeaders();
PackRefusal damagedData(const std::string& entry);

}  // namespace packrules
