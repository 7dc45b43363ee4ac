/*
 * Replaces a group of files through synced temporary files and renames, and tidies up after a
 * replacement that stopped midway. A commit resolves every target first, then writes a journal
 * with the phase "writing", the temporary files, the journal again as "renaming", and only then
 * renames and drops the journal. That order lets a later recovery tell from the journal's first
 * line whether a rename can have happened. Recovery works out each temporary path again with the
 * naming function the save uses, so both sides depend on that one rule.
 */
#include "world/WorldFilesSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "common/ReadableFile.h"
#include "world/WorldFiles.h"

namespace {

// Reads errno, so it has to run before another system call can change it; callers that go on to
// look at or unlink a path keep its text first.
std::string systemError() {
    return std::strerror(errno);
}

// A bare name such as "level00.map" has an empty parent, which could not be opened for a sync, so
// "." stands for it.
std::string parentOf(const std::string& path) {
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return parent.empty() ? "." : parent;
}

// "world/level00.map" gives "world/.level00.map.ostravel-new". Staying in the target's own
// directory keeps the rename within one file system, where it replaces the target in a single
// step.
std::string temporaryFor(const std::string& target) {
    const std::filesystem::path path(target);
    return parentOf(target) + "/." + path.filename().string() + ".ostravel-new";
}

// The directory's real path with a slash at its end ("" when it cannot be
// resolved), to tell what lies inside it.
std::string realDirectory(const std::string& directory) {
    char resolved[PATH_MAX];
    if (realpath(directory.c_str(), resolved) == nullptr) {
        return "";
    }
    std::string real = resolved;
    // The root is already "/", so a slash is added only where it is missing.
    if (real.back() != '/') {
        real += '/';
    }
    return real;
}

// Relies on the slash at the end of realDir: "/w/a/" holds "/w/a/f" but not "/w/ab/f". An
// unresolved directory ("") holds nothing.
bool inside(const std::string& realDir, const std::string& resolved) {
    return !realDir.empty() && resolved.size() > realDir.size() &&
           resolved.compare(0, realDir.size(), realDir) == 0;
}

bool isWorldFile(const std::string& name) {
    for (const WorldFile& file : worldfiles::all()) {
        if (file.name == name) {
            return true;
        }
    }
    return false;
}

// Where a save of the named file writes its temporary file: beside the
// file, or beside a link's target when that target lies inside the
// directory. False for a link leading outside or to nothing, which no save
// writes through.
bool temporaryOf(const std::string& directory, const std::string& realDir, const std::string& name,
                 std::string& temporary) {
    const std::string path = directory + "/" + name;
    struct stat link {};
    // A missing file counts like a plain one: a save cut short before its rename may have been
    // creating it, and its temporary file then stands beside the name.
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        temporary = temporaryFor(path);
        return true;
    }
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr || !inside(realDir, resolved)) {
        return false;
    }
    temporary = temporaryFor(resolved);
    return true;
}

// Removes path only when it is a regular file.
bool removeRegular(const std::string& path) {
    struct stat info {};
    // lstat looks at the name itself, so a symbolic link is not regular and stays where it is.
    return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && unlink(path.c_str()) == 0;
}

// Why a save cannot go on when a directory stands where it writes a file.
std::string blockedBy(const std::string& path) {
    return "the directory " + path + " blocks saving; remove it";
}

// Overwrites errno when lstat fails, so callers take the text of the first error before asking
// this.
bool isDirectory(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// write may take only part of the data, so the loop goes on from what was taken: of 10 bytes with
// 4 written, the next call offers the 6 from offset 4. A call interrupted by a signal is repeated,
// and empty content succeeds without a write. On failure errno is still that of the write.
bool writeAll(int fd, const std::string& content) {
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = write(fd, content.data() + written, content.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the directory's entries (new names, renames, removals) durable.
void syncDirectory(const std::string& directory) {
    // Does its best and reports nothing: when the directory cannot be opened or synced, the caller
    // goes on.
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// Writes content to path, synced; the file is new (any old one removed).
bool writeSynced(const std::string& path, const std::string& content, mode_t mode, bool setMode,
                 std::string& error) {
    // Clears a leftover of an earlier save, which O_EXCL below would refuse. The result is ignored
    // because usually nothing is there, and a directory in the way makes the open fail.
    unlink(path.c_str());
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        const std::string why = systemError();
        error =
            isDirectory(path) ? blockedBy(path) : "cannot write in " + parentOf(path) + ": " + why;
        return false;
    }
    // The mode is set before fsync so that one sync covers content and mode. The chain stops at
    // the first failure, which leaves errno for the line below.
    const bool written =
        writeAll(fd, content) && (!setMode || fchmod(fd, mode) == 0) && fsync(fd) == 0;
    // Taken before close, which may set errno itself.
    const std::string why = systemError();
    // A write error may show up only at close, so a failed close fails the whole write.
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        unlink(path.c_str());
        error = "cannot write " + path + ": " + (written ? systemError() : why);
        return false;
    }
    return true;
}

}  // namespace

WorldFilesSave::WorldFilesSave(std::string directory) : dir(std::move(directory)) {}

// Only queues the entry; the blank target, temporary path and mode are filled in by prepare when
// commit runs.
void WorldFilesSave::add(const std::string& name, std::string content) {
    entries.push_back({name, std::move(content), "", "", false, 0});
}

// Only looks at the disk and fills in the entry, so a refusal here leaves the directory as it was.
bool WorldFilesSave::prepare(Entry& entry, std::string& error) const {
    const std::string path = dir + "/" + entry.name;
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0) {
        // Only a missing name means a file to create; another error, such as a directory that may
        // not be searched, stops the save.
        if (errno != ENOENT) {
            error = "cannot write " + path + ": " + systemError();
            return false;
        }
        entry.target = path;
        // With existed false, writeSynced sets no mode and the new file keeps what the umask
        // leaves of 0666.
        entry.existed = false;
    } else if (S_ISLNK(link.st_mode)) {
        // The link stays; what it points to gets the new content.
        char resolved[PATH_MAX];
        if (realpath(path.c_str(), resolved) == nullptr) {
            const std::string why = systemError();
            char pointsTo[PATH_MAX] = {};
            // readlink returns a length and adds no terminator, so n bounds the text.
            const ssize_t n = readlink(path.c_str(), pointsTo, sizeof pointsTo - 1);
            error = path + " is a link to " + (n > 0 ? std::string(pointsTo, n) : "?") +
                    ", which cannot be reached: " + why;
            return false;
        }
        struct stat target {};
        if (stat(resolved, &target) != 0) {
            error =
                path + " is a link to " + resolved + ", which cannot be reached: " + systemError();
            return false;
        }
        if (!S_ISREG(target.st_mode)) {
            error = path + " is a link to " + resolved + ", " + fileKind(target.st_mode) +
                    ", not a regular file";
            return false;
        }
        if (!inside(realDirectory(dir), resolved)) {
            error = path + " links outside the world; not written";
            return false;
        }
        // Renaming over the link's own path would replace the link, so the resolved path becomes
        // the target.
        entry.target = resolved;
        entry.existed = true;
        // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
        entry.mode = target.st_mode & 07777;
    } else if (S_ISDIR(link.st_mode)) {
        error = path + " is a directory";
        return false;
    } else {
        entry.target = path;
        entry.existed = true;
        // Never wider than what it replaces.
        entry.mode = link.st_mode & 07777;
    }
    // Built from the target and not from the name, so for a link the temporary file lies in the
    // target's directory.
    entry.temporary = temporaryFor(entry.target);
    return true;
}

// Writes the phase on the first line, then one "name, tab, temporary path" line for each entry.
// The text goes to a ".new" file that is renamed over the journal, so a reader finds the former
// phase or the new one, never half of one. The closing sync comes before the caller's next step
// relies on the journal.
bool WorldFilesSave::writeJournal(const std::string& phase, std::string& error) const {
    std::string text = phase + "\n";
    for (const Entry& entry : entries) {
        text += entry.name + "\t" + entry.temporary + "\n";
    }
    const std::string journal = dir + "/" + journalName;
    const std::string fresh = journal + ".new";
    if (!writeSynced(fresh, text, 0600, true, error)) {
        return false;
    }
    if (std::rename(fresh.c_str(), journal.c_str()) != 0) {
        // Kept before isDirectory and unlink can change errno.
        const std::string why = systemError();
        error = isDirectory(journal) ? blockedBy(journal) : "cannot write in " + dir + ": " + why;
        unlink(fresh.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

// The journal goes last, so a process killed in this loop still leaves the names for recover.
// Temporary files that were already renamed, or never made, just fail to unlink.
void WorldFilesSave::removeTemporaries() const {
    for (const Entry& entry : entries) {
        if (!entry.temporary.empty()) {
            unlink(entry.temporary.c_str());
        }
    }
    unlink((dir + "/" + journalName).c_str());
    syncDirectory(dir);
}

bool WorldFilesSave::commit(std::string& error) {
    // replaced() then speaks of this commit alone, even when the object is used again.
    done.clear();
    // Every entry is checked before anything is written, so one bad target stops the save with the
    // directory unchanged.
    for (Entry& entry : entries) {
        if (!prepare(entry, error)) {
            return false;
        }
    }
    // The journal first: every temporary file made after it is named in it.
    if (!writeJournal("writing", error)) {
        return false;
    }
    for (const Entry& entry : entries) {
        if (!writeSynced(entry.temporary, entry.content, entry.mode, entry.existed, error)) {
            removeTemporaries();
            return false;
        }
    }
    // Whatever took a file's place while the files were written.
    for (const Entry& entry : entries) {
        // A directory cannot be replaced by a file, and finding one only at its rename would leave
        // the files before it already replaced.
        struct stat now {};
        if (lstat(entry.target.c_str(), &now) == 0 && S_ISDIR(now.st_mode)) {
            error = entry.target + " is a directory";
            removeTemporaries();
            return false;
        }
    }
    // Has to be in place before the first rename: while the journal says "writing", recover
    // reports no file as replaced.
    if (!writeJournal("renaming", error)) {
        removeTemporaries();
        return false;
    }
    // Targets of links may lie in other directories below dir; the set syncs each directory once.
    std::set<std::string> directories = {dir};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& entry = entries[k];
        // A failure here does not undo earlier renames. With three files and the second failing,
        // done holds the first, and the temporary files of the other two are removed.
        if (std::rename(entry.temporary.c_str(), entry.target.c_str()) != 0) {
            error = "cannot replace " + entry.target + ": " + systemError();
            removeTemporaries();
            return false;
        }
        directories.insert(parentOf(entry.target));
        done.push_back(entry.name);
    }
    // The renames are synced before the journal is unlinked; otherwise a power cut could lose a
    // rename with no journal left to tell of it.
    for (const std::string& directory : directories) {
        syncDirectory(directory);
    }
    unlink((dir + "/" + journalName).c_str());
    syncDirectory(dir);
    return true;
}

bool WorldFilesSave::linksOutside(const std::string& directory, const std::string& name) {
    const std::string path = directory + "/" + name;
    struct stat link {};
    char resolved[PATH_MAX];
    // A link to nothing is refused by the save as it stands.
    return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
           realpath(path.c_str(), resolved) != nullptr &&
           !inside(realDirectory(directory), resolved);
}

WorldFilesSave::Leftovers WorldFilesSave::recover(const std::string& directory) {
    Leftovers left;
    const std::string journal = directory + "/" + journalName;
    // A journal cut short while written never named a temporary file.
    removeRegular(journal + ".new");

    // Only a regular file of a size a save writes is read, and never
    // whole: what stands in the journal's place may be anything.
    struct stat seen {};
    if (lstat(journal.c_str(), &seen) != 0) {
        // None, or a directory that cannot be looked into (which the
        // caller finds for itself).
        return left;
    }
    const auto tooLarge = [&](off_t size) {
        return "is larger than " + std::to_string(journalLimit / 1024) + " KB (" +
               std::to_string(size) + " bytes)";
    };
    if (!S_ISREG(seen.st_mode)) {
        left.journalIsDirectory = S_ISDIR(seen.st_mode);
        left.journalNotRead = std::string("is ") + fileKind(seen.st_mode);
        return left;
    }
    // A journal of exactly 65536 bytes is still read; one byte more is refused.
    if (static_cast<std::size_t>(seen.st_size) > journalLimit) {
        left.journalNotRead = tooLarge(seen.st_size);
        return left;
    }
    ReadableFile file(journal);
    // The journal went away between lstat and the open, which counts as having none.
    if (file.state() == ReadableFile::State::Missing) {
        return left;
    }
    if (!file.isOpen()) {
        left.journalNotRead = "cannot be read (" + file.reason() + ")";
        return left;
    }
    // Compares the opened file with the one lstat saw, by inode and device, so a file put in its
    // place in between is not read as the journal.
    if (!S_ISREG(file.info().st_mode) || file.info().st_ino != seen.st_ino ||
        file.info().st_dev != seen.st_dev) {
        left.journalNotRead = "changed while it was opened";
        return left;
    }
    std::string text;
    if (!file.readAll(text, journalLimit)) {
        left.journalNotRead = "cannot be read (" + systemError() + ")";
        return left;
    }
    // Measures what was really read, since the file may have grown after the first size check.
    if (text.size() > journalLimit) {
        left.journalNotRead = tooLarge(static_cast<off_t>(text.size()));
        return left;
    }
    left.found = true;

    const std::string realDir = realDirectory(directory);
    std::set<std::string> named;
    bool phase = true;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end; start then lies past it and the
        // loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (phase) {
            phase = false;
            // An unknown first line is counted as ignored and treated like "writing": temporary
            // files are still removed, but no file is listed as replaced or not.
            left.renaming = line == "renaming";
            if (!left.renaming && line != "writing") {
                ++left.ignoredLines;
            }
            continue;
        }
        if (line.empty()) {
            continue;
        }
        // "name<TAB>temporary": the temporary's path is for a reader's
        // eyes; the save's rule says where it is.
        const std::string name = line.substr(0, line.find('\t'));
        std::string temporary;
        // The order matters: only a known name enters the set, a second line with that name stops
        // at the insert, and temporaryOf runs last to fill in the path used below.
        if (!isWorldFile(name) || !named.insert(name).second ||
            !temporaryOf(directory, realDir, name, temporary)) {
            ++left.ignoredLines;
            continue;
        }
        ++left.entries;
        struct stat info {};
        const bool temporaryThere = lstat(temporary.c_str(), &info) == 0;
        if (temporaryThere && !S_ISREG(info.st_mode)) {
            left.leftAlone.push_back(temporary);
            continue;
        }
        if (temporaryThere && unlink(temporary.c_str()) == 0) {
            ++left.temporaryFilesRemoved;
        }
        // A rename takes the temporary file away, so in this phase a missing one is read as a file
        // replaced. If the temporary file of A is gone and that of B is there, A goes to replaced
        // and B to notReplaced.
        if (left.renaming) {
            (temporaryThere ? left.notReplaced : left.replaced).push_back(name);
        }
    }
    struct stat now {};
    // Unlinks the journal only if it is still the file that was read. This comes after the
    // temporary files, so a recovery cut short can be run again from the same journal.
    if (lstat(journal.c_str(), &now) == 0 && now.st_ino == seen.st_ino &&
        now.st_dev == seen.st_dev && S_ISREG(now.st_mode)) {
        unlink(journal.c_str());
    }
    syncDirectory(directory);
    return left;
}
