/*
 * Turns a world's folder into pack bytes in memory, then puts them on disk beside the folder.
 * packBytes gathers the contents, has libzip write an archive into a memory source and reads the
 * finished bytes back. write() does this before it creates a file, so a world that is turned down
 * needs no clean-up. The bytes then go to a temporary file, are synced, and get the first free
 * name through a rename that reports a taken one.
 */
#include "PackWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "DiskSteps.h"
#include "PackContents.h"
#include "common/ReadableFile.h"
#include "world/PackRules.h"
#include "world/WorldFiles.h"

namespace {

// Numbered names tried after NAME.ostravel before giving up.
constexpr int maxNumber = 1000;

struct ZipSourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, ZipSourceFree>;

// Noon on 1 January 2000 in the local time zone: libzip writes a time stamp
// in local time, so this is the same stamp in every zone.
std::time_t fixedTime() {
    std::tm when{};
    when.tm_year = 100;
    when.tm_mon = 0;
    when.tm_mday = 1;
    when.tm_hour = 12;
    // With -1, mktime works out for itself whether daylight saving applies, so noon stays noon in
    // zones where January is summer.
    when.tm_isdst = -1;
    return std::mktime(&when);
}

}  // namespace

PackWriter::PackWriter(std::string directory) : dir(std::move(directory)) {}

bool PackWriter::packBytes(const std::string& directory, std::string& bytes, std::string& why) {
    PackContents world;
    if (!world.gather(directory, 0, packrules::deflated, why)) {
        return false;
    }
    const std::vector<std::string>& names = world.names;
    const std::vector<std::string>& contents = world.contents;

    zip_error_t error;
    zip_error_init(&error);
    // An archive that opens takes over this reference. The zip_source_keep below adds another, so
    // the pointer still has one of its own to read from and to free, on the failure paths too.
    SourcePtr memory(zip_source_buffer_create(nullptr, 0, 0, &error));
    zip_t* zip = memory ? zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error) : nullptr;
    if (zip == nullptr) {
        why = zip_error_strerror(&error);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    zip_source_keep(memory.get());  // read back after zip_close

    const std::time_t stamp = fixedTime();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // libzip keeps a pointer into contents and reads it in zip_close, so world must stay
        // unchanged until then. The final 0 tells libzip not to free the memory.
        zip_source_t* data = zip_source_buffer(zip, contents[i].data(), contents[i].size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(zip, names[i].c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (data != nullptr) {
                // zip_file_add takes the source over only when it succeeds, so after a failure it
                // is still ours to free.
                zip_source_free(data);
            }
            why = zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(zip, at, ZIP_CM_DEFLATE, 9) != 0 ||
            zip_file_set_external_attributes(zip, at, 0, ZIP_OPSYS_UNIX,
                                             PackContents::packedMode << 16) != 0 ||
            zip_file_set_mtime(zip, at, stamp, 0) != 0) {
            why = zip_strerror(zip);
            zip_discard(zip);
            return false;
        }
    }
    if (zip_close(zip) != 0) {
        why = zip_strerror(zip);
        // A zip_close that fails leaves the archive open, so it still has to be discarded.
        zip_discard(zip);
        return false;
    }

    zip_stat_t stat;
    if (zip_source_stat(memory.get(), &stat) != 0 || zip_source_open(memory.get()) != 0) {
        why = zip_error_strerror(zip_source_error(memory.get()));
        return false;
    }
    bytes.assign(static_cast<std::size_t>(stat.size), '\0');
    const zip_int64_t got = zip_source_read(memory.get(), bytes.data(), stat.size);
    zip_source_close(memory.get());
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size) {
        why = "cannot read the pack back from memory";
        return false;
    }
    return true;
}

bool PackWriter::write() {
    namespace fs = std::filesystem;
    std::error_code failure;
    // Resolving the path gives a usable name for arguments such as "." or "mine/". For a symbolic
    // link the pack lands beside the real folder, under the real folder's name.
    const fs::path folder = fs::canonical(dir, failure);
    if (failure || !fs::is_directory(folder, failure)) {
        why = dir + ": " + (failure ? failure.message() : std::strerror(ENOTDIR));
        return false;
    }
    const std::string name = folder.filename().string();
    const std::string beside = folder.parent_path().string();
    if (name.empty()) {
        why = "the folder " + folder.string() + " has no name to give its pack";
        return false;
    }
    std::string bytes;
    if (!packBytes(folder.string(), bytes, why)) {
        return false;
    }

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < maxNumber; ++attempt) {
        // For the folder mine and process 4321 the first try is .mine.ostravel-4321-0. Keeping it
        // in the target's own folder lets the later rename stay within one file system.
        temporary = beside + "/." + name + packrules::extension + "-" + std::to_string(getpid()) +
                    "-" + std::to_string(attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        why = "cannot write in " + beside + ": " + std::strerror(errno);
        return false;
    }
    // The data is synced before the rename, so that after a power cut the final name does not
    // stand for a file whose contents never reached the disk.
    const bool written = disksteps::writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    const int writeError = errno;
    if (close(fd) != 0 || !written) {
        why = "cannot write " + temporary + ": " + std::strerror(written ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    // Number 1 gives mine.ostravel and number 2 gives mine-2.ostravel. EEXIST moves on to the next
    // number; another error would not go away with a new name, so it ends the search.
    for (int number = 1; number <= maxNumber; ++number) {
        const std::string target = beside + "/" + name +
                                   (number == 1 ? "" : "-" + std::to_string(number)) +
                                   packrules::extension;
        const int result = disksteps::renameToNew(temporary, target);
        if (result == 0) {
            path = target;
            // The rename itself reaches the disk.
            const int directory = open(beside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (directory >= 0) {
                fsync(directory);
                close(directory);
            }
            return true;
        }
        if (result != EEXIST) {
            why = "cannot name the pack " + target + ": " + std::strerror(result);
            unlink(temporary.c_str());
            return false;
        }
    }
    why = "every name from " + name + packrules::extension + " to " + name + "-" +
          std::to_string(maxNumber) + packrules::extension + " is taken";
    unlink(temporary.c_str());
    return false;
}
