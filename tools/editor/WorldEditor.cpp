#include "WorldEditor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "LevelFileCheck.h"
#include "common/Constants.h"
#include "common/GameCodes.h"
#include "world/WorldFiles.h"

namespace {

bool exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

}  // namespace

WorldEditor::WorldEditor(std::string directory, std::string shippedDirectory)
    : dir(std::move(directory)), shipped(std::move(shippedDirectory)) {
    if (!levelfiles::anyLevelFile(dir)) {
        levels = levelfiles::emptyWorld();
        note = "No level files in " + dir + ": a new world. Ctrl+S writes all 18 files.";
        return;
    }
    levels = levelfiles::readWorld(dir);
    LevelFileCheck check(dir);
    check.check(problemsOnOpening);
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const AreaLevel& area = levels.area(column, row);
            if (area.mapFound && !area.mapComplete) {
                unreadable.push_back(levelfiles::fileName(column, row, LevelFile::Map));
            }
            if (area.dataFound && area.counts.failed) {
                unreadable.push_back(levelfiles::fileName(column, row, LevelFile::Data));
            }
            if (area.npcFound && !area.npcComplete) {
                unreadable.push_back(levelfiles::fileName(column, row, LevelFile::Npc));
            }
        }
    }
    if (!unreadable.empty()) {
        note = "Read only in part, as the game reads them: " + joined(unreadable) + ".";
        for (const std::string& problem : problemsOnOpening) {
            if (const auto at = problem.find(unreadable.front()); at != std::string::npos) {
                note += " " + problem.substr(at);
                break;
            }
        }
    }
}

void WorldEditor::selectTile(int type) {
    if (type >= 0 && type < game::tileTypeCount) {
        selected = type;
    }
}

void WorldEditor::pickTile(int cell) {
    if (cell >= 0 && cell < game::tileCount) {
        selectTile(area().tiles[static_cast<std::size_t>(cell)]);
    }
}

void WorldEditor::remember() {
    undoSteps.push_back({levels, areaColumn, areaRow});
    redoSteps.clear();
}

void WorldEditor::changedNow() {
    changed = true;
    ++changes;
    saveWarned = false;
}

void WorldEditor::beginStroke() {
    stroking = true;
    strokeChanged = false;
    undoSteps.push_back({levels, areaColumn, areaRow});
}

void WorldEditor::paint(int cell) {
    if (!stroking || cell < 0 || cell >= game::tileCount) {
        return;
    }
    int& tile = editable().tiles[static_cast<std::size_t>(cell)];
    if (tile != selected) {
        tile = selected;
        strokeChanged = true;
        changedNow();
    }
}

void WorldEditor::endStroke() {
    if (!stroking) {
        return;
    }
    stroking = false;
    if (strokeChanged) {
        redoSteps.clear();
    } else {
        undoSteps.pop_back();
    }
}

bool WorldEditor::goTo(int direction) {
    int column = areaColumn + (direction == RIGHT ? 1 : direction == LEFT ? -1 : 0);
    int row = areaRow + (direction == DOWN ? 1 : direction == UP ? -1 : 0);
    if (column < 0 || column >= game::worldColumns || row < 0 || row >= game::worldRows) {
        return false;
    }
    areaColumn = column;
    areaRow = row;
    return true;
}

void WorldEditor::ensureNpc() {
    if (area().counts.npcs <= 0) {
        remember();
        editable().counts.npcs = 1;
        changedNow();
    }
}

void WorldEditor::placeNpc(int x, int y) {
    remember();
    AreaLevel& level = editable();
    level.npc.x = x;
    level.npc.y = y;
    if (level.counts.npcs <= 0) {
        level.counts.npcs = 1;
    }
    changedNow();
}

void WorldEditor::setNpcWord(const std::string& word) {
    if (word.empty() || word == area().npc.text) {
        return;
    }
    remember();
    editable().npc.text = word.substr(0, npcTextLength);
    editable().npcComplete = true;
    changedNow();
}

void WorldEditor::changeCount(Count which, int delta) {
    DataCounts& counts = editable().counts;
    int& count = which == Count::BadGuys ? counts.badGuys
                 : which == Count::Npcs  ? counts.npcs
                                         : counts.itemSlots;
    const int wanted = std::clamp(count + delta, 0, game::maxAreaCount);
    if (wanted == count) {
        return;
    }
    remember();
    count = wanted;
    changedNow();
}

void WorldEditor::restore(std::vector<Step>& from, std::vector<Step>& to) {
    to.push_back({levels, areaColumn, areaRow});
    Step step = std::move(from.back());
    from.pop_back();
    levels = std::move(step.world);
    // Show where the change was made.
    areaColumn = step.column;
    areaRow = step.row;
    changedNow();
}

bool WorldEditor::undo() {
    if (stroking || undoSteps.empty()) {
        return false;
    }
    restore(undoSteps, redoSteps);
    return true;
}

bool WorldEditor::redo() {
    if (stroking || redoSteps.empty()) {
        return false;
    }
    restore(redoSteps, undoSteps);
    return true;
}

WorldEditor::SaveResult WorldEditor::save() {
    if (!unreadable.empty() && !saveWarned) {
        saveWarned = true;
        note = "Not saved: " + joined(unreadable) +
               " could not be read completely; saving replaces them with what you see. "
               "Ctrl+S again to save.";
        return SaveResult::AskedToConfirm;
    }
    // A new world may name a directory that is not there yet.
    mkdir(dir.c_str(), 0777);
    std::string error;
    if (!levelfiles::writeWorld(dir, levels, error)) {
        note = "Not saved: " + error + ". Your edits stay in the window.";
        return SaveResult::Failed;
    }
    // The game needs its pictures beside the level files, and plays the
    // sounds it finds there.
    int copied = 0;
    int soundsCopied = 0;
    std::vector<std::string> wanted = worldfiles::bitmaps();
    wanted.insert(wanted.end(), worldfiles::sounds().begin(), worldfiles::sounds().end());
    for (const std::string& name : wanted) {
        const std::string source = shipped + "/" + name;
        if (exists(dir + "/" + name) || !exists(source)) {
            continue;
        }
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (!levelfiles::replaceFile(dir, name, bytes, error)) {
            note = "Saved the level files, but " + error + ".";
            return SaveResult::Failed;
        }
        ++(name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0 ? soundsCopied
                                                                            : copied);
    }
    unreadable.clear();
    changed = false;
    saveWarned = false;
    note = "Saved the 18 level files in " + dir +
           (copied > 0 ? " and " + std::to_string(copied) + " bitmaps the world lacked" : "") +
           (soundsCopied > 0 ? " and " + std::to_string(soundsCopied) + " sounds it lacked" : "") +
           ".";
    return SaveResult::Saved;
}
