#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Replaces files of a world's directory together, so that a failure never
// leaves a part of a file and, before the first file is replaced, leaves
// nothing changed at all.
//
// Every new file is first written and synced under a temporary name beside
// the file it replaces; only when all of them are ready are they renamed
// over the old files, one by one in the order they were added. A file that
// is a symbolic link to a file inside the directory stays one: its target
// gets the new content (the temporary file is written beside the target). A
// link whose target lies outside the directory is never written through. A
// journal in the directory names the files being saved while any temporary
// exists, so a save cut short (a crash, a kill, a power cut) is found and
// tidied up by the next `recover`.
class WorldFilesSave {
  public:
    explicit WorldFilesSave(std::string directory);

    // A file to replace (or create): its name in the directory and content.
    void add(const std::string& name, std::string content);

    // Writes everything, then renames. False with the reason in error when
    // it could not; replaced() then names the files that were replaced
    // before the failure (none when it failed before the first rename).
    bool commit(std::string& error);
    const std::vector<std::string>& replaced() const { return done; }

    // What a save cut short left behind, found by recover().
    struct Leftovers {
        // Whether a journal was read (it may still name nothing of ours).
        bool found = false;
        // Whether the renames had begun (else nothing was replaced).
        bool renaming = false;
        // The journal's lines that name a file of the world, each once.
        std::size_t entries = 0;
        std::vector<std::string> replaced;
        std::vector<std::string> notReplaced;
        std::size_t temporaryFilesRemoved = 0;
        // Lines that name no file of the world (or one already named), and
        // what the first line says when it is no phase the save writes.
        std::size_t ignoredLines = 0;
        // Temporary paths, worked out from the names, where something other
        // than a regular file stands: never removed.
        std::vector<std::string> leftAlone;
        // Why the journal itself was not read ("" when it was, or when there
        // is none): "is a symbolic link", "cannot be read (Permission
        // denied)", "is larger than 64 KB (N bytes)"... It is then left as
        // it is, and nothing in the world is touched.
        std::string journalNotRead;
        bool journalIsDirectory = false;
    };
    // Removes the temporary files of a save cut short in directory and
    // tells what it had replaced. The journal is a file of the world, so
    // anyone may have written it: only its names of the world's own files
    // count, each temporary path is worked out from the name by the save's
    // own rule (never taken from the journal), and only a regular file of
    // exactly that path is removed.
    static Leftovers recover(const std::string& directory);

    // Whether the file of that name in directory is a symbolic link whose
    // target lies outside the directory: a save never writes through one.
    static bool linksOutside(const std::string& directory, const std::string& name);

    // The journal's name in the directory.
    static constexpr const char* journalName = ".ostravel-save";
    // A journal larger than this is no journal a save wrote, and is never read.
    static constexpr std::size_t journalLimit = 64 * 1024;

  private:
    struct Entry {
        std::string name;     // in the directory
        std::string content;  // to write
        std::string target;   // the path renamed over (a link's target)
        std::string temporary;
        bool existed = false;
        unsigned mode = 0;
    };
    bool prepare(Entry& entry, std::string& error) const;
    bool writeJournal(const std::string& phase, std::string& error) const;
    void removeTemporaries() const;

    std::string dir;
    std::vector<Entry> entries;
    std::vector<std::string> done;
};
