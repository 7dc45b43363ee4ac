/*
 * Reads the map, data and NPC file of each area and adds a line of text for each shortfall it
 * finds. What was read stays in the array of areas, where area and mapsUsable look it up after
 * check has run. Within an area the data file has to be read before the NPC file, because its NPC
 * count decides whether an NPC file is needed.
 */
#include "LevelFiles.h"

#include <cstdio>
#include <memory>

namespace {

// A unique_ptr calls its deleter for a non-null pointer only, so a failed fopen never reaches
// fclose.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Gives an empty pointer when fopen fails, whatever the cause; the callers report that as a
// missing file.
File open(const std::string& path) {
    return File(std::fopen(path.c_str(), "r"));
}

std::string areaName(const AreaFiles& area) {
    return "area (" + std::to_string(area.column) + "," + std::to_string(area.row) + ")";
}

// The eight starting items the game puts in area (0,0).
constexpr int startingItemCount = 8;

}  // namespace

LevelFiles::LevelFiles(std::string directory) : directory(std::move(directory)) {
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            // Areas lie column by column: area (1,0) follows the last row of column 0. The lookup
            // in area() must use the same formula.
            AreaFiles& area = areas[column * game::worldRows + row];
            area.column = column;
            area.row = row;
        }
    }
}

// Column and row must lie inside the world, as they go into the index unchecked.
const AreaFiles& LevelFiles::area(int column, int row) const {
    return areas[column * game::worldRows + row];
}

// False until check has run, since mapUsable starts out false in each area.
bool LevelFiles::mapsUsable() const {
    for (const AreaFiles& area : areas) {
        if (!area.mapUsable) {
            return false;
        }
    }
    return true;
}

// Column and row stand side by side without a separator: area (1,0) with ".map" gives
// "level10.map" in the directory.
std::string LevelFiles::path(const AreaFiles& area, const char* extension) const {
    return directory + "/level" + std::to_string(area.column) + std::to_string(area.row) +
           extension;
}

void LevelFiles::check(std::vector<std::string>& problems) {
    for (AreaFiles& area : areas) {
        checkMap(area, problems);
        checkData(area, problems);
        checkNpc(area, problems);
    }
}

// Marks the map usable only at its end, so a file that is missing or too short returns before that
// point.
void LevelFiles::checkMap(AreaFiles& area, std::vector<std::string>& problems) const {
    const std::string name = path(area, ".map");
    File file = open(name);
    if (!file) {
        problems.push_back(name + ": missing (the game cannot show " + areaName(area) + ")");
        return;
    }
    LevelReader reader(file.get());
    const MapNumbers map = readMapNumbers(reader, game::tileCount);
    area.tiles = map.numbers;
    // The loop below indexes a full map of numbers, so an incomplete one has to leave here. The
    // numbers read so far stay in area.tiles.
    if (!map.complete) {
        problems.push_back(name + ": holds " + std::to_string(map.numbers.size()) +
                           " tile numbers before it ends or fails to read; a map needs " +
                           std::to_string(game::tileCount));
        return;
    }
    int extra = 0;
    // Numbers after the last cell are reported but do not make the map unusable.
    if (reader.readNumber(extra)) {
        problems.push_back(name + ": holds more than " + std::to_string(game::tileCount) +
                           " numbers; the game ignores the rest");
    }
    bool inRange = true;
    for (int k = 0; k < game::tileCount; ++k) {
        const int type = map.numbers[k];
        if (type < 0 || type >= game::tileTypeCount) {
            problems.push_back(name + ": cell " + std::to_string(k) + " (column " +
                               std::to_string(k % game::tileColumns) + ", row " +
                               std::to_string(k / game::tileColumns) + ") holds " +
                               std::to_string(type) + ", which is not a tile type (0.." +
                               std::to_string(game::tileTypeCount - 1) + ")");
            // The loop goes on after a bad cell, so one run lists them all.
            inRange = false;
        }
    }
    area.mapUsable = inRange;
}

void LevelFiles::checkData(AreaFiles& area, std::vector<std::string>& problems) const {
    const std::string name = path(area, ".dat");
    File file = open(name);
    if (!file) {
        problems.push_back(name + ": missing (" + areaName(area) +
                           " would have no bad guys, NPCs or item slots)");
        return;
    }
    LevelReader reader(file.get());
    area.counts = readDataCounts(reader);
    if (area.counts.failed) {
        problems.push_back(name + ": does not hold three counts \"badGuys npcs itemSlots\"");
        return;
    }
    int extra = 0;
    if (reader.readNumber(extra)) {
        problems.push_back(name + ": holds more than three counts; the game ignores the rest");
    }
    const int counts[3] = {area.counts.badGuys, area.counts.npcs, area.counts.itemSlots};
    const char* const what[3] = {"bad-guy", "NPC", "item-slot"};
    for (int i = 0; i < 3; ++i) {
        // A count outside the range is only reported. It stays in area.counts, and checkNpc still
        // goes by it: at -1 it skips the NPC file, above the limit it reads the file as usual.
        if (counts[i] < 0 || counts[i] > game::maxAreaCount) {
            problems.push_back(name + ": the " + what[i] + " count " + std::to_string(counts[i]) +
                               " is outside 0.." + std::to_string(game::maxAreaCount));
        }
    }
    // With 6 slots two of the eight items would have no place, so 6 is reported and 8 passes.
    if (area.column == 0 && area.row == 0 && area.counts.itemSlots < startingItemCount) {
        problems.push_back(name + ": area (0,0) has " + std::to_string(area.counts.itemSlots) +
                           " item slots; all " + std::to_string(startingItemCount) +
                           " starting items need one each");
    }
}

void LevelFiles::checkNpc(AreaFiles& area, std::vector<std::string>& problems) const {
    // Without NPCs the file is not looked for, so its absence is no problem.
    if (area.counts.npcs <= 0) {
        return;
    }
    const std::string name = path(area, ".npc");
    File file = open(name);
    if (!file) {
        problems.push_back(name + ": missing, but " + areaName(area) + " has " +
                           std::to_string(area.counts.npcs) +
                           " NPCs (they would stand at (0, 0) with nothing to say)");
        return;
    }
    LevelReader reader(file.get());
    area.npc = readNpcRecord(reader);
    if (area.npc.failed) {
        problems.push_back(name + ": does not hold \"x y word\"");
        return;
    }
    std::string extra;
    // A word that fills the whole length may have been cut off, so whatever can still be read is
    // taken as its rest. A shorter word ended by itself, so what follows it is a second word.
    if (area.npc.text.size() == npcTextLength && reader.readWord(extra, npcTextLength)) {
        problems.push_back(name + ": the word is longer than " + std::to_string(npcTextLength) +
                           " characters; the NPC says only the first " +
                           std::to_string(npcTextLength));
    } else if (reader.readWord(extra, npcTextLength)) {
        problems.push_back(name + ": holds more than one word; the NPC only says \"" +
                           area.npc.text + "\" (join words with underscores)");
    }
}
