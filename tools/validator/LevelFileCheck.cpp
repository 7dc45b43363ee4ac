/*
 * Goes through every area of the world and checks its map, its counts and its NPC file, adding a
 * line for each problem found. The number of NPCs from the data file is handed on to the NPC
 * check, which uses it to decide whether that file matters at all. Only map problems that keep an
 * area from being shown clear the readable flag; the other checks just add to the list.
 */
#include "LevelFileCheck.h"

#include "common/Constants.h"
#include "common/VisibleText.h"
#include "world/LevelFiles.h"

namespace {

std::string areaName(int column, int row) {
    return "area (" + std::to_string(column) + "," + std::to_string(row) + ")";
}

}  // namespace

LevelFileCheck::LevelFileCheck(std::string directory) : directory(std::move(directory)) {}

void LevelFileCheck::check(std::vector<std::string>& problems) {
    // Set again for each run, so that an earlier failure does not linger; checkMap() can only
    // clear it.
    readable = true;
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            checkMap(column, row, problems);
            // The area's people as the game reads them: each file once.
            const levelfiles::AreaRead read = levelfiles::readArea(directory, column, row, true);
            const int npcs = checkData(column, row, read.data, problems);
            if (read.npcRead) {
                checkNpc(column, row, npcs, read.npc, problems);
            }
        }
    }
}

void LevelFileCheck::checkMap(int column, int row, std::vector<std::string>& problems) {
    const std::string name = levelfiles::path(directory, column, row, LevelFile::Map);
    const auto read = levelfiles::readMap(name, true);
    if (!read.file.readable()) {
        problems.push_back(name + ": " + read.file.problem() + " (the game cannot show " +
                           areaName(column, row) + ")");
        readable = false;
        return;
    }
    if (!read.map.complete) {
        problems.push_back(name + ": holds " + std::to_string(read.map.numbers.size()) +
                           " tile numbers before it ends or fails to read; a map needs " +
                           std::to_string(game::tileCount));
        readable = false;
        return;
    }
    // Further numbers are tested for first, so a file gets one message about its tail, and the
    // more exact one. Neither case clears the readable flag, since the map itself is whole.
    if (read.moreFollows) {
        problems.push_back(name + ": holds more than " + std::to_string(game::tileCount) +
                           " numbers; the game ignores the rest");
    } else if (!read.restBlank) {
        problems.push_back(name + ": holds more after its " + std::to_string(game::tileCount) +
                           " numbers; the game ignores the rest");
    }
}

// Returns the number of NPCs, or 0 when the file cannot be read or its counts are broken.
// checkNpc() then has nothing to do, and one bad data file does not bring a second complaint about
// NPCs. Extra content is reported but the count is still used.
int LevelFileCheck::checkData(int column, int row, const levelfiles::DataRead& read,
                              std::vector<std::string>& problems) const {
    const std::string name = levelfiles::path(directory, column, row, LevelFile::Data);
    if (!read.file.readable()) {
        problems.push_back(name + ": " + read.file.problem() + " (" + areaName(column, row) +
                           " would have no bad guys, NPCs or item slots)");
        return 0;
    }
    if (read.counts.failed) {
        problems.push_back(name + ": does not hold three counts \"badGuys npcs itemSlots\"");
        return 0;
    }
    if (read.moreFollows) {
        problems.push_back(name + ": holds more than three counts; the game ignores the rest");
    } else if (!read.restBlank) {
        problems.push_back(name + ": holds more after its three counts; the game ignores the rest");
    }
    // Passed on as read, so it may be negative; checkNpc() treats that like 0.
    return read.counts.npcs;
}

void LevelFileCheck::checkNpc(int column, int row, int npcs, const levelfiles::NpcRead& read,
                              std::vector<std::string>& problems) const {
    // An area without NPCs does not need the file, so its state is of no interest.
    if (npcs <= 0) {
        return;
    }
    const std::string name = levelfiles::path(directory, column, row, LevelFile::Npc);
    if (!read.file.readable()) {
        problems.push_back(name + ": " + read.file.problem() + ", but " + areaName(column, row) +
                           " has " + std::to_string(npcs) +
                           " NPCs (they would stand at (0, 0) with nothing to say)");
        return;
    }
    if (read.record.failed) {
        problems.push_back(name + ": does not hold \"x y word\"");
        return;
    }
    // Does not return, since the word may have something after it as well. The message shows the
    // word through visibleText(), so that the control characters do not reach the terminal raw.
    if (holdsControlCharacter(read.record.text)) {
        problems.push_back(name + ": the word \"" + visibleText(read.record.text) +
                           "\" holds control characters; the game prints them as shown here");
    }
    if (read.following.empty()) {
        return;
    }
    // A text that fills the limit with more behind it is taken as one long word that was cut
    // there. A shorter text ended by itself, so what follows counts as further words.
    if (read.record.text.size() == npcTextLength) {
        problems.push_back(name + ": the word is longer than " + std::to_string(npcTextLength) +
                           " characters; the NPC says only the first " +
                           std::to_string(npcTextLength));
    } else {
        problems.push_back(name + ": holds more than one word; the NPC only says \"" +
                           visibleText(read.record.text) + "\" (join words with underscores)");
    }
}
