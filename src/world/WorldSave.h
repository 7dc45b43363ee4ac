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
// is a symbolic link stays one: its target gets the new content (the
// temporary file is written beside the target). A journal in the directory
// names the temporary files while any exist, so a save cut short (a crash,
// a kill, a power cut) is found and tidied up by the next `recover`.
class WorldSave {
  public:
    explicit WorldSave(std::string directory);

    // A file to replace (or create): its name in the directory and content.
    void add(const std::string& name, std::string content);

    // Writes everything, then renames. False with the reason in error when
    // it could not; replaced() then names the files that were replaced
    // before the failure (none when it failed before the first rename).
    bool commit(std::string& error);
    const std::vector<std::string>& replaced() const { return done; }

    // What a save cut short left behind, found by recover().
    struct Leftovers {
        bool found = false;
        // Whether the renames had begun (else nothing was replaced).
        bool renaming = false;
        std::vector<std::string> replaced;
        std::vector<std::string> notReplaced;
        std::size_t temporaryFilesRemoved = 0;
    };
    // Removes the temporary files of a save cut short in directory and
    // tells what it had replaced.
    static Leftovers recover(const std::string& directory);

    // The journal's name in the directory.
    static constexpr const char* journalName = ".ostravel-save";

    // For tests: called before each rename with its number, and once more
    // after the last with the number of files, so a test can stop a save
    // at any point.
    using StepHook = void (*)(std::size_t step);
    static void setRenameHook(StepHook hook);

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
