/*
 * Reads, builds and writes the level files of a world. Each read goes through openForReading,
 * which notes how the opening went in a FileOutcome, and then parses the stream with a
 * LevelReader; when the file does not open, the result keeps its defaults. readWorld gathers these
 * reads into a WorldPlan and emptyWorld makes a plan without any file. writeWorld turns a plan
 * back into text and commits the files as one save.
 */
#include "world/LevelFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "world/StartingItems.h"
#include "world/WorldFiles.h"
#include "world/WorldFilesSave.h"

namespace levelfiles {

namespace {

// unique_ptr does not call this for a null stream, so an empty File needs no check before it goes.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Opens without waiting and notes how it went; the stream when it opened.
File openForReading(const std::string& path, FileOutcome& outcome) {
    ReadableFile file(path);
    outcome.state = file.state();
    outcome.reason = file.reason();
    outcome.readsNothing = file.readsNothing();
    // A null stream is not always a failure: a file that reads as nothing has none either. Callers
    // therefore ask outcome.opened() and not the pointer.
    if (!file.isOpen()) {
        return nullptr;
    }
    const struct stat& info = file.info();
    outcome.directory = S_ISDIR(info.st_mode);
    // True when the owner, the group or others may write: 0644 gives true, 0444 false. It does not
    // tell whether this process may.
    outcome.writable = (info.st_mode & 0222) != 0;
    outcome.stamp = {info.st_dev, info.st_ino, info.st_size, info.st_mtim.tv_sec,
                     info.st_mtim.tv_nsec};
    // The stream now belongs to the returned File, which closes it.
    return File(file.release());
}

// Reads the open file, or nothing for a file that reads as empty.
LevelReader readerOf(const File& file) {
    return file ? LevelReader(file.get()) : LevelReader(std::string_view());
}

const char* extension(LevelFile kind) {
    switch (kind) {
        case LevelFile::Map:
            return ".map";
        case LevelFile::Data:
            return ".dat";
        case LevelFile::Npc:
            return ".npc";
    }
    return "";
}

// What a new area's person says until the maker gives him a word.
constexpr int defaultNpcX = 480;
constexpr int defaultNpcY = 300;
constexpr const char* defaultNpcWord = "Hello";

}  // namespace

// Column 2 and row 1 give "level21.map". Nothing parts the two numbers, so names stay distinct
// only while both are single digits: (1, 11) and (11, 1) would share one.
std::string fileName(int column, int row, LevelFile kind) {
    return "level" + std::to_string(column) + std::to_string(row) + extension(kind);
}

std::string path(const std::string& directory, int column, int row, LevelFile kind) {
    return directory.empty() ? fileName(column, row, kind)
                             : directory + "/" + fileName(column, row, kind);
}

FileOutcome look(const std::string& path) {
    FileOutcome outcome;
    // The returned stream is a temporary and closes at once; only the outcome is kept.
    openForReading(path, outcome);
    return outcome;
}

std::string FileOutcome::problem() const {
    switch (state) {
        case ReadableFile::State::Missing:
            return "missing";
        case ReadableFile::State::Open:
            // A directory can be in the Open state too, so that state alone does not mean there
            // are bytes to read.
            return directory ? "cannot be read: " + reason : "";
        case ReadableFile::State::NotRegular:
        case ReadableFile::State::Unreadable:
            break;
    }
    return "cannot be read: " + reason;
}

MapRead readMap(const std::string& path, bool lookBeyond) {
    MapRead read;
    File file = openForReading(path, read.file);
    if (!read.file.opened()) {
        return read;
    }
    // The reader only borrows the stream, so file must stay in scope until the last read.
    LevelReader reader = readerOf(file);
    read.map = readMapNumbers(reader, game::tileCount);
    // After a short map the reader stands at the field that failed, so nothing there could count
    // as extra. After a full one, a further "7" sets moreFollows, "abc" leaves both flags false,
    // and blanks alone set restBlank.
    if (lookBeyond && read.map.complete) {
        int extra = 0;
        read.moreFollows = reader.readNumber(extra);
        read.restBlank = !read.moreFollows && reader.restIsBlank();
    }
    return read;
}

DataRead readData(const std::string& path, bool lookBeyond) {
    DataRead read;
    File file = openForReading(path, read.file);
    if (!read.file.opened()) {
        return read;
    }
    LevelReader reader = readerOf(file);
    read.counts = readDataCounts(reader);
    // Without lookBeyond restBlank stays false, and inFull() with it, even for a perfect file.
    if (lookBeyond && !read.counts.failed) {
        int extra = 0;
        read.moreFollows = reader.readNumber(extra);
        read.restBlank = !read.moreFollows && reader.restIsBlank();
    }
    return read;
}

NpcRead readNpc(const std::string& path, bool lookBeyond) {
    NpcRead read;
    File file = openForReading(path, read.file);
    if (!read.file.opened()) {
        return read;
    }
    LevelReader reader = readerOf(file);
    read.record = readNpcRecord(reader);
    if (lookBeyond && !read.record.failed) {
        // A word over the limit shows up here: of 300 characters, the record holds 254 and
        // following gets the other 46, so restBlank is false.
        reader.readWord(read.following, npcTextLength);
        read.restBlank = read.following.empty() && reader.restIsBlank();
    }
    return read;
}

AreaRead readArea(const std::string& directory, int column, int row, bool lookBeyond,
                  bool npcAlways) {
    AreaRead read;
    read.data = readData(path(directory, column, row, LevelFile::Data), lookBeyond);
    // The count is used even if the data file failed later on: "2 3 x" still gives 3 people, and
    // the NPC file is read.
    if (npcAlways || read.data.counts.npcs > 0) {
        read.npc = readNpc(path(directory, column, row, LevelFile::Npc), lookBeyond);
        // Tells an NPC file that was not asked for from one that is missing, as both leave
        // npc.file in its default Missing state.
        read.npcRead = true;
    }
    return read;
}

std::string mapText(const std::vector<int>& tiles) {
    std::string text;
    // The longest int, INT_MIN, takes 11 characters and the closing NUL, so any tile number fits.
    char number[16];
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        std::snprintf(number, sizeof number, "%2d", tiles[k]);
        text += number;
        const bool endOfRow = k % game::tileColumns == game::tileColumns - 1;
        // With 20 columns, cells 19, 39 and so on end a line. The second test ends the text with a
        // line break even when the last row is short.
        text += endOfRow || k + 1 == tiles.size() ? "\n" : " ";
    }
    return text;
}

std::string dataText(const DataCounts& counts) {
    return std::to_string(counts.badGuys) + " " + std::to_string(counts.npcs) + " " +
           std::to_string(counts.itemSlots) + "\n";
}

// The text has to be one non-empty word to survive a reading: "Good day" comes back as "Good", and
// an empty text as a failed record.
std::string npcText(const NpcRecord& record) {
    return std::to_string(record.x) + " " + std::to_string(record.y) + " " + record.text + "\n";
}

WorldPlan readWorld(const std::string& directory) {
    WorldPlan world;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            AreaPlan& area = world.area(column, row);
            const MapRead map = readMap(path(directory, column, row, LevelFile::Map), true);
            area.mapFile = map.file;
            area.mapInFull = map.inFull();
            // readMap stops at tileCount numbers, so the copy cannot run past tiles; cells a short
            // map lacks keep their 0.
            std::copy(map.map.numbers.begin(), map.map.numbers.end(), area.tiles.begin());

            // Looking beyond is what lets inFull() become true; reading the NPC file regardless of
            // the count keeps its record for the next save.
            const AreaRead people = readArea(directory, column, row, true, true);
            area.dataFile = people.data.file;
            area.dataInFull = people.data.inFull();
            area.counts = people.data.counts;
            area.npcFile = people.npc.file;
            area.npcInFull = people.npc.inFull();
            if (area.npcFile.found()) {
                area.npc = people.npc.record;
            } else if (!area.hasNpc()) {
                // Nobody stands here, so the game reads nothing; saving then
                // writes a record a person added later can use.
                area.npc = {defaultNpcX, defaultNpcY, defaultNpcWord, false};
            }
        }
    }
    return world;
}

// A plain "no" leaves error untouched, so the caller must pass it in empty to tell that answer
// from a failure.
bool anyLevelFile(const std::string& directory, std::string& error) {
    struct stat info {};
    if (stat(directory.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return false;  // not there yet: saving makes it
        }
        error = directory + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        error = directory + " is not a directory";
        return false;
    }
    for (const WorldFile& file : worldfiles::levelFiles()) {
        // lstat does not follow links, so a dangling link with a level file's name counts as a
        // file that is there.
        if (lstat(path(directory, file.column, file.row, file.level).c_str(), &info) == 0) {
            return true;
        }
        // Only ENOENT proves the name is free; any other failure ends the search with a reason.
        if (errno != ENOENT) {
            error = directory + " cannot be read: " + std::strerror(errno);
            return false;
        }
    }
    return false;
}

WorldPlan emptyWorld() {
    WorldPlan world;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            AreaPlan& area = world.area(column, row);
            for (int k = 0; k < game::tileCount; ++k) {
                const int tileColumn = k % game::tileColumns;
                const int tileRow = k / game::tileColumns;
                // Only sides on the rim of the world get wall, so neighbouring areas stay open to
                // each other. In area (0,0) with 20 columns, cell 20 is column 0 of row 1 and
                // becomes wall, while cell 39, column 19 of the same row, stays open.
                const bool outerEdge =
                    (row == 0 && tileRow == 0) ||
                    (row == game::worldRows - 1 && tileRow == game::tileRows - 1) ||
                    (column == 0 && tileColumn == 0) ||
                    (column == game::worldColumns - 1 && tileColumn == game::tileColumns - 1);
                area.tiles[static_cast<std::size_t>(k)] = outerEdge ? 1 : 0;
            }
            area.counts = {0, 0, column == 0 && row == 0 ? startingItemCount : 0, false};
            area.npc = {defaultNpcX, defaultNpcY, defaultNpcWord, false};
            // Set by hand, since no file was read and writing can lose nothing; the three file
            // outcomes stay Missing.
            area.mapInFull = area.dataInFull = area.npcInFull = true;
        }
    }
    return world;
}

bool writeWorld(const std::string& directory, const WorldPlan& world, std::string& error) {
    WorldFilesSave save(directory);
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaPlan& area = world.area(column, row);
            save.add(fileName(column, row, LevelFile::Map), mapText(area.tiles));
            save.add(fileName(column, row, LevelFile::Data), dataText(area.counts));
            save.add(fileName(column, row, LevelFile::Npc), npcText(area.npc));
        }
    }
    // The result and the error both come from this one commit, after all areas have been added.
    return save.commit(error);
}

}  // namespace levelfiles
