/*
 * Unpacks a pack into an open directory, judging the list of entries before it creates the first
 * file. unpack() opens the path once, reads the entries through one libzip handle, has
 * packrules::plan decide, then opens a stricter handle and copies the planned files in chunks
 * while counting bytes and CRC. Both handles work from the same descriptor, so a rename of the
 * path in between does not switch packs. A false return leaves its text in `why`, beginning with
 * "refused:" for a judgement on the pack and "cannot be" for trouble reading or writing.
 */
#include "PackReader.h"

#include <fcntl.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "DiskSteps.h"
#include "common/ReadableFile.h"
#include "world/PackCount.h"

namespace {

// The pack is only read, so the handle is dropped with zip_discard, which frees it and its
// descriptor without writing an archive.
struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

// Sole owner of a descriptor, closed on every early return. A negative value means none and is
// left alone; a copy would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd; }
    // Hands the descriptor over: it is no longer closed here.
    int release() {
        const int kept = fd;
        fd = -1;
        return kept;
    }
    // Closes it now; false with errno when the close reports an error.
    bool close() {
        // Given up before closing, so that the destructor does not close the number again even
        // when this close fails.
        const int closing = release();
        return ::close(closing) == 0;
    }

  private:
    int fd;
};

std::string libzipText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string because the text belongs to the error, which is released next.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// The descriptor of the pack, opened without waiting on a pipe or a
// device; -1 with the reason when it is not a regular file to read.
int openPack(const std::string& path, std::string& why) {
    ReadableFile file(path);
    if (!file.isOpen()) {
        why = file.state() == ReadableFile::State::Missing ? "no such file" : file.reason();
        return -1;
    }
    if (file.isDirectory()) {
        why = "a directory, not a pack";
        return -1;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(file.release(), std::fclose);
    // The stream closes its own descriptor on return, so the caller gets a duplicate.
    // Close-on-exec keeps it out of programs started later.
    const int fd = stream ? fcntl(fileno(stream.get()), F_DUPFD_CLOEXEC, 0) : -1;
    if (fd < 0) {
        why = std::strerror(errno);
    }
    return fd;
}

}  // namespace

PackReader::PackReader(std::string path) : path(std::move(path)) {}

zip_t* PackReader::openZip(int fd, int flags) {
    // libzip takes the descriptor it is given: each open gets its own, read
    // from the start.
    const int own = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // A duplicate shares its file offset with the original, so the rewind is needed after an
    // earlier handle has read. For the same reason two handles must not be in use at once:
    // readEntries() drops its own before unpack() opens the next.
    if (own < 0 || lseek(own, 0, SEEK_SET) != 0) {
        why = "cannot be read: " + std::string(std::strerror(errno));
        if (own >= 0) {
            close(own);
        }
        return nullptr;
    }
    int code = 0;
    zip_t* zip = zip_fdopen(own, flags, &code);
    if (zip != nullptr) {
        return zip;
    }
    // libzip takes over the descriptor only when the open succeeds; after a failure it is still
    // ours to close.
    close(own);
    // These two codes are findings about the pack and become refusals; the others are reported as
    // reading trouble.
    if (code == ZIP_ER_NOZIP) {
        refuse(packrules::notAZip());
    } else if (code == ZIP_ER_INCONS) {
        refuse(packrules::inconsistentHeaders());
    } else {
        why = "cannot be read: " + libzipText(code);
    }
    return nullptr;
}

bool PackReader::readEntries(int fd, std::vector<PackEntry>& entries) {
    ZipPtr zip(openZip(fd, 0));
    if (!zip) {
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // Checked before the loop, so a pack with too many entries is turned down before any entry is
    // collected.
    const PackRefusal tooMany = packrules::countRefusal(static_cast<std::uint64_t>(count));
    if (tooMany.refused()) {
        return refuse(tooMany);
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The raw flag gives names as the bytes stored in the pack, without conversion, so the
        // rules judge what is really there.
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat) != 0 ||
            zip_file_get_external_attributes(zip.get(), static_cast<zip_uint64_t>(i), 0, &system,
                                             &attributes) != 0) {
            why = "cannot be read: " + std::string(zip_strerror(zip.get()));
            return false;
        }
        PackEntry entry;
        entry.name = (stat.valid & ZIP_STAT_NAME) != 0 ? stat.name : "";
        entry.attributes = attributes;
        // Only the encryption bit of the general-purpose flags is rebuilt: 1 for an encrypted
        // entry, 0 for others.
        entry.flags =
            (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE
                ? 1
                : 0;
        entry.method = static_cast<std::uint16_t>(stat.comp_method);
        entry.size = stat.size;
        entry.crc = stat.crc;
        // Entries are added in libzip's order with none left out, so entries[i] is libzip's entry
        // i. unpack() relies on this when it uses file.entry for both.
        entries.push_back(std::move(entry));
    }
    return true;
}

// Gives false in every case, so that callers can return its result directly.
bool PackReader::refuse(const PackRefusal& refusal) {
    why = "refused: " + refusal.text();
    return false;
}

// The caller keeps ownership of `into`. After a false return the files written so far, the last
// perhaps incomplete, are still in it, and clearing them is left to the caller.
bool PackReader::unpack(int into, mode_t mode) {
    std::string reason;
    Descriptor fd(openPack(path, reason));
    if (fd.get() < 0) {
        why = "cannot be read: " + reason;
        return false;
    }
    // The entries first, so that a refusal can name the entry; libzip's
    // stricter open (every local header against the central directory, no
    // name twice) only tells that something disagrees.
    std::vector<PackEntry> entries;
    if (!readEntries(fd.get(), entries)) {
        return false;
    }
    // Nothing has been created in `into` up to here, so a pack refused by the plan leaves the
    // directory as it was.
    decided = packrules::plan(entries);
    if (decided.refusal.refused()) {
        return refuse(decided.refusal);
    }
    ZipPtr zip(openZip(fd.get(), ZIP_CHECKCONS));
    if (!zip) {
        return false;
    }

    PackCount counted;
    // Shared by all the files and fixed in size, so memory use does not grow with an entry: one of
    // 150,000 bytes takes at least three reads.
    std::vector<char> buffer(64 * 1024);
    for (const PackFile& file : decided.files) {
        const PackEntry& entry = entries[file.entry];
        counted.begin(entry);
        ZipFilePtr in(zip_fopen_index(zip.get(), file.entry, 0));
        if (!in) {
            why = "cannot be read: " + PackRefusal{entry.name, zip_strerror(zip.get())}.text();
            return false;
        }
        // O_EXCL makes a name that already exists an error instead of overwriting it, and
        // O_NOFOLLOW refuses a symbolic link in its place.
        Descriptor out(openat(into, file.name.c_str(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (out.get() < 0) {
            why = "cannot be unpacked: " + file.name + ": " + std::strerror(errno);
            return false;
        }
        // This call gives zlib's starting value; each chunk is then folded in, so the result
        // covers the unpacked bytes in order.
        uLong crc = crc32(0, nullptr, 0);
        while (true) {
            const zip_int64_t got = zip_fread(in.get(), buffer.data(), buffer.size());
            if (got < 0) {
                // libzip checks the size and the CRC itself when the data
                // ends: the count says which of the two was wrong.
                const int error = zip_error_code_zip(zip_file_get_error(in.get()));
                // counted.end() is asked only for these two codes. If it finds nothing wrong, the
                // entry is refused as damaged data below.
                if ((error == ZIP_ER_CRC || error == ZIP_ER_INCONS) && !counted.end(crc)) {
                    return refuse(counted.refusal());
                }
                if (error == ZIP_ER_ZLIB || error == ZIP_ER_COMPRESSED_DATA ||
                    error == ZIP_ER_CRC || error == ZIP_ER_INCONS) {
                    return refuse(packrules::damagedData(entry.name));
                }
                why = "cannot be read: " +
                      PackRefusal{entry.name, zip_file_strerror(in.get())}.text();
                return false;
            }
            if (got == 0) {
                break;
            }
            // Counted before it is written, so a chunk that the count turns down does not reach
            // the disk.
            if (!counted.add(static_cast<std::uint64_t>(got))) {
                return refuse(counted.refusal());
            }
            crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
            if (!disksteps::writeAll(out.get(), buffer.data(), static_cast<std::size_t>(got))) {
                why = "cannot be unpacked: " + file.name + ": " + std::strerror(errno);
                return false;
            }
        }
        // The end of the data alone is not enough: the totals must satisfy the count as well
        // before the file is accepted.
        if (!counted.end(static_cast<std::uint32_t>(crc))) {
            return refuse(counted.refusal());
        }
        // Closed here and not left to the destructor, because some file systems report a failed
        // write only at close.
        if (!out.close()) {
            why = "cannot be unpacked: " + file.name + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}
