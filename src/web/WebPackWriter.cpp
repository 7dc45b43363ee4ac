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

// A plain file its owner writes and anyone reads, as on the desktop's packs.
constexpr std::uint32_t packedMode = 0100644;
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

bool readWhole(const std::string& path, std::string& bytes, std::string& why) {
    ReadableFile file(path);
    if (file.isOpen() && !file.isDirectory() &&
        static_cast<std::uint64_t>(file.info().st_size) > packrules::maxFileBytes) {
        why = "over 64 MB, the bound for one file of a pack";
        return false;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(
        file.isDirectory() ? nullptr : file.release(), std::fclose);
    if (!in) {
        why = file.reason();
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) {
        bytes.append(buffer, n);
    }
    if (std::ferror(in.get()) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

PackWriter::PackWriter(std::string directory) : dir(std::move(directory)) {}

bool PackWriter::packBytes(const std::string& directory, std::string& bytes, std::string& why) {
    std::vector<std::string> names;
    std::vector<std::string> contents;
    std::vector<PackEntry> entries;
    for (const WorldFile& file : worldfiles::all()) {
        const std::string path = directory + "/" + file.name;
        ReadableFile look(path);
        if (look.state() == ReadableFile::State::Missing) {
            continue;
        }
        std::string content;
        if (!readWhole(path, content, why)) {
            why = file.name + ": " + why;
            return false;
        }
        names.push_back(file.name);
        entries.push_back(
            {file.name, packedMode << 16, utf8Names, packrules::stored, content.size(), 0});
        contents.push_back(std::move(content));
    }
    const PackPlan plan = packrules::plan(entries);
    if (plan.refusal.refused()) {
        why = plan.refusal.text();
        return false;
    }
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
        put32(directoryRecords, packedMode << 16);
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
