// The editor's packs in the page. The page has no zip library in C++ and no
// folder beside the world to write into: the pack is made here from the
// world's files (each stored as it is, which every zip reader takes and the
// pack rules allow) and handed to the page, which downloads it as
// NAME.ostravel or plays it.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "PackContents.h"
#include "PackWriter.h"
#include "common/ReadableFile.h"
#include "world/PackRules.h"
#include "world/WorldFiles.h"

extern "C" {
// editor_page.js: the page takes the pack NAME.ostravel; false when no page
// is there to take it.
int web_editor_take_pack(const char* name, const unsigned char* bytes, std::size_t size);
}

namespace {

// Noon on 1 January 2000, in MS-DOS time and date: the same in every zone.
constexpr std::uint16_t dosTime = 12 << 11;
constexpr std::uint16_t dosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;
// Names are UTF-8 (general purpose flag bit 11).
constexpr std::uint16_t utf8Names = 1 << 11;

std::uint32_t crc32(const std::string& bytes) {
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> made(256);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            made[n] = c;
        }
        return made;
    }();
    std::uint32_t c = 0xffffffffu;
    for (const char byte : bytes) {
        c = table[(c ^ static_cast<unsigned char>(byte)) & 0xff] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

void put16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

}  // namespace

PackWriter::PackWriter(std::string directory) : dir(std::move(directory)) {}

bool PackWriter::packBytes(const std::string& directory, std::string& bytes, std::string& why) {
    PackContents world;
    if (!world.gather(directory, utf8Names, packrules::stored, why)) {
        return false;
    }
    const std::vector<std::string>& names = world.names;
    const std::vector<std::string>& contents = world.contents;
    bytes.clear();
    std::string directoryRecords;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint32_t offset = static_cast<std::uint32_t>(bytes.size());
        const std::uint32_t crc = crc32(contents[i]);
        const auto size = static_cast<std::uint32_t>(contents[i].size());
        put32(bytes, 0x04034b50);
        put16(bytes, 20);
        put16(bytes, utf8Names);
        put16(bytes, packrules::stored);
        put16(bytes, dosTime);
        put16(bytes, dosDate);
        put32(bytes, crc);
        put32(bytes, size);
        put32(bytes, size);
        put16(bytes, static_cast<std::uint32_t>(names[i].size()));
        put16(bytes, 0);
        bytes += names[i];
        bytes += contents[i];

        put32(directoryRecords, 0x02014b50);
        put16(directoryRecords, (3 << 8) | 20);  // made on Unix
        put16(directoryRecords, 20);
        put16(directoryRecords, utf8Names);
        put16(directoryRecords, packrules::stored);
        put16(directoryRecords, dosTime);
        put16(directoryRecords, dosDate);
        put32(directoryRecords, crc);
        put32(directoryRecords, size);
        put32(directoryRecords, size);
        put16(directoryRecords, static_cast<std::uint32_t>(names[i].size()));
        put16(directoryRecords, 0);
        put16(directoryRecords, 0);
        put16(directoryRecords, 0);
        put16(directoryRecords, 0);
        put32(directoryRecords, PackContents::packedMode << 16);
        put32(directoryRecords, offset);
        directoryRecords += names[i];
    }
    const auto directoryAt = static_cast<std::uint32_t>(bytes.size());
    bytes += directoryRecords;
    put32(bytes, 0x06054b50);
    put16(bytes, 0);
    put16(bytes, 0);
    put16(bytes, static_cast<std::uint32_t>(names.size()));
    put16(bytes, static_cast<std::uint32_t>(names.size()));
    put32(bytes, static_cast<std::uint32_t>(directoryRecords.size()));
    put32(bytes, directoryAt);
    put16(bytes, 0);
    return true;
}

bool PackWriter::write() {
    const std::string name = std::filesystem::path(dir).lexically_normal().filename().string();
    if (name.empty()) {
        why = "the folder " + dir + " has no name to give its pack";
        return false;
    }
    std::string bytes;
    if (!packBytes(dir, bytes, why)) {
        return false;
    }
    path = name + packrules::extension;
    if (web_editor_take_pack(path.c_str(), reinterpret_cast<const unsigned char*>(bytes.data()),
                             bytes.size()) == 0) {
        why = "the page did not take the pack";
        return false;
    }
    return true;
}
