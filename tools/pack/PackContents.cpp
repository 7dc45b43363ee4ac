/*
 * Loads the files of a world's folder into two parallel lists and has the pack rules judge them.
 * gather() walks the world's file list, readWhole() loads each file, and the entries built along
 * the way go to packrules::plan. names[i] belongs to contents[i]; after a false return both may
 * hold only part of the world.
 */
#include "PackContents.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/ReadableFile.h"
#include "world/PackRules.h"
#include "world/WorldFiles.h"

namespace {

bool readWhole(const std::string& path, std::string& bytes, std::string& why) {
    ReadableFile file(path);
    // Judged before reading, so an oversized file is not brought into memory; exactly maxFileBytes
    // still passes.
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

bool PackContents::gather(const std::string& directory, std::uint16_t flags, std::uint16_t method,
                          std::string& why) {
    names.clear();
    contents.clear();
    std::vector<PackEntry> entries;
    for (const WorldFile& file : worldfiles::all()) {
        const std::string path = directory + "/" + file.name;
        ReadableFile look(path);
        // Only a missing file is skipped; one that exists but cannot be read fails in readWhole.
        if (look.state() == ReadableFile::State::Missing) {
            continue;
        }
        std::string content;
        if (!readWhole(path, content, why)) {
            why = file.name + ": " + why;
            return false;
        }
        names.push_back(file.name);
        // Octal 0100644 is 0x81A4, so the attributes become 0x81A40000. The size must be taken
        // before content is moved from below.
        entries.push_back({file.name, packedMode << 16, flags, method, content.size(), 0});
        contents.push_back(std::move(content));
    }
    // What the pack would be refused for when opened, it is not written for.
    const PackPlan plan = packrules::plan(entries);
    if (plan.refusal.refused()) {
        why = plan.refusal.text();
        return false;
    }
    return true;
}
