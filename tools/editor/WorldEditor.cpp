/*
 * Keeps an edited world in memory with two records beside it: whole-world snapshots for undo and
 * redo, and an entry per level file telling how it looked on disk when last read or written.
 * Opening recovers an earlier save's leftovers, then reads the world or starts an empty one and,
 * unless the directory itself has a problem, fills those entries. An edit stores a snapshot before
 * it touches the world, then marks the world changed, which also withdraws a pending confirmation
 * to overwrite. Saving compares the entries with the disk, holds back files that raise a concern
 * and commits the rest together.
 */
#include "WorldEditor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "LevelFileCheck.h"
#include "common/Constants.h"
#include "common/GameCodes.h"
#include "common/ReadableFile.h"
#include "world/WorldFiles.h"
#include "world/WorldFilesSave.h"

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link counts as existing even when its target is gone, and
    // save() then puts no bitmap or sound in its place.
    return lstat(path.c_str(), &info) == 0;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

std::string areaName(int column, int row) {
    return "(" + std::to_string(column) + "," + std::to_string(row) + ")";
}

// The area a level file belongs to, or "" for another file.
std::string areaOf(const std::string& name) {
    // Matches the bare file name exactly, so a bitmap or sound gets "" and the callers can leave
    // it out of their lists of areas.
    for (const WorldFile& file : worldfiles::levelFiles()) {
        if (file.name == name) {
            return areaName(file.column, file.row);
        }
    }
    return "";
}

// Groups names by what is said of them: "a, b (why); c (other)".
std::string grouped(const std::vector<std::pair<std::string, std::string>>& namesAndWhy) {
    // Reasons keep the order in which they first appear, so (a, x), (b, y), (c, x) becomes "a, c
    // (x); b (y)".
    std::vector<std::string> reasons;
    for (const auto& [name, why] : namesAndWhy) {
        if (std::find(reasons.begin(), reasons.end(), why) == reasons.end()) {
            reasons.push_back(why);
        }
    }
    std::string text;
    for (const std::string& why : reasons) {
        std::vector<std::string> names;
        for (const auto& [name, reason] : namesAndWhy) {
            if (reason == why) {
                names.push_back(name);
            }
        }
        text += (text.empty() ? "" : "; ") + joined(names) + " (" + why + ")";
    }
    return text;
}

// What the next start found of a save cut short.
std::string recoveryNote(const WorldFilesSave::Leftovers& left) {
    if (!left.found || left.entries == 0) {
        return "";
    }
    // With nothing replaced yet, the level files are still those from before that save, so there
    // are no areas to list.
    if (!left.renaming || left.replaced.empty()) {
        return "An earlier save was cut short before it replaced any file: its " +
               std::to_string(left.temporaryFilesRemoved) +
               " temporary files are removed and no area is mixed.";
    }
    // An area has a map, a data and a person file, so several names can lead to the same area; the
    // searches below list it once in each list. An area whose map was replaced but whose data file
    // was not appears in both.
    std::vector<std::string> fresh;
    std::vector<std::string> old;
    for (const std::string& name : left.replaced) {
        const std::string area = areaOf(name);
        if (!area.empty() && std::find(fresh.begin(), fresh.end(), area) == fresh.end()) {
            fresh.push_back(area);
        }
    }
    for (const std::string& name : left.notReplaced) {
        const std::string area = areaOf(name);
        if (!area.empty() && std::find(old.begin(), old.end(), area) == old.end()) {
            old.push_back(area);
        }
    }
    // The total is the sum of both lists: 5 replaced and 13 not replaced reads "5 of 18 files".
    std::string note = "An earlier save was cut short after replacing " +
                       std::to_string(left.replaced.size()) + " of " +
                       std::to_string(left.replaced.size() + left.notReplaced.size()) + " files (" +
                       joined(left.replaced) + "); its temporary files are removed.";
    if (left.notReplaced.empty()) {
        return note + " Every file was replaced: no area is mixed.";
    }
    return note + " Areas that may mix old and new: new files in " + joined(fresh) +
           ", old ones in " + joined(old) + ". Look them over and save again.";
}

// What recovery would not touch, in one line ("" for nothing): a journal
// it would not read, lines naming no file of this world, and temporary
// paths where something else than a file stands.
std::string journalNote(const std::string& directory, const WorldFilesSave::Leftovers& left) {
    const std::string journal = directory + "/" + WorldFilesSave::journalName;
    if (!left.journalNotRead.empty()) {
        // rfind with position 0 can match only at the start, so this tests whether the reason
        // begins with "cannot be read". The directory case is asked first because its advice
        // differs whatever the reason says.
        const std::string advice = left.journalIsDirectory ? "It blocks saving: remove it to save."
                                   : left.journalNotRead.rfind("cannot be read", 0) == 0
                                       ? "Make it readable and open the world again, or remove it."
                                       : "Remove it: no save leaves one like it.";
        // A journal that was not read ends the note here; the ignored lines and the paths left
        // alone are reported only when this reason is empty.
        return "The save journal " + journal + " " + left.journalNotRead +
               ": left alone, and nothing it names was touched. " + advice;
    }
    std::string text;
    if (left.ignoredLines > 0) {
        // The verb and pronoun follow the count: 1 gives "1 line that names" and "nothing it
        // names", 3 gives "3 lines that name" and "nothing they name".
        const bool one = left.ignoredLines == 1;
        text = "The save journal " + journal + " held " + std::to_string(left.ignoredLines) +
               (one ? " line that names" : " lines that name") +
               " no temporary file of this world: ignored, and nothing " + (one ? "it" : "they") +
               " name" + (one ? "s" : "") + " was touched.";
    }
    if (!left.leftAlone.empty()) {
        const bool one = left.leftAlone.size() == 1;
        text += (text.empty() ? "" : " ") +
                std::string(one ? "Left alone, not a regular file: "
                                : "Left alone, not regular files: ") +
                joined(left.leftAlone) +
                (one ? " (remove it by hand)." : " (remove them by hand).");
    }
    return text;
}

// The level files that are links leading out of the world, which no save
// writes through ("" for none).
std::string outsideNote(const std::vector<std::string>& names) {
    if (names.empty()) {
        return "";
    }
    const bool one = names.size() == 1;
    // "links" is a verb here: one name "links outside", several names "link outside".
    return joined(names) + (one ? " links" : " link") +
           " outside the world; not written. To save " + (one ? "it" : "them") +
           " in the world, replace the link by a file (delete the link, or copy the file it "
           "points to in its place) and save again.";
}

std::string sentences(const std::string& first, const std::string& second) {
    // Adds the space only between two texts that both say something, so callers can pass empty
    // notes without testing them.
    return first.empty() ? second : second.empty() ? first : first + " " + second;
}

}  // namespace

WorldEditor::WorldEditor(std::string directory, std::string shippedDirectory)
    : dir(std::move(directory)), shipped(std::move(shippedDirectory)) {
    // Recovery comes before any level file is looked at, and its notes are built at once because
    // each of the three ways out of this constructor puts them in front of its own message.
    const WorldFilesSave::Leftovers left = WorldFilesSave::recover(dir);
    recovered = recoveryNote(left);
    const std::string notTouched = journalNote(dir, left);
    if (!notTouched.empty()) {
        problemsOnOpening.push_back(notTouched);
        recovered = sentences(recovered, notTouched);
    }
    std::string problem;
    if (!levelfiles::anyLevelFile(dir, problem)) {
        levels = levelfiles::emptyWorld();
        // No level file together with a problem means the directory could not be used, not that it
        // is empty. The watch list stays empty on this path, and save() refuses as long as
        // directoryProblem is set.
        if (!problem.empty()) {
            directoryProblem = problem;
            note = sentences(recovered, problem + ": nothing can be opened or saved there.");
            return;
        }
        newWorld = true;
        // Watched from the start: a file another editor puts here before a
        // save is not overwritten unasked.
        for (const WorldFile& file : worldfiles::levelFiles()) {
            // Expected is false, so a file that is still absent at the first save raises no
            // concern and is written without asking. One that has appeared by then differs from
            // this look and is held back.
            watched.push_back({file, levelfiles::look(dir + "/" + file.name), false, false});
        }
        note = sentences(recovered,
                         "No level files in " + dir + ": a new world. Ctrl+S writes all 18 files.");
        return;
    }
    levels = levelfiles::readWorld(dir);
    LevelFileCheck check(dir);
    check.check(problemsOnOpening);
    for (const WorldFile& file : worldfiles::levelFiles()) {
        const AreaPlan& area = levels.area(file.column, file.row);
        // Whether a missing file matters depends on the area's count of persons too, so the entry
        // can be built only after the world has been read.
        Watched entry{file, {}, false, worldfiles::expected(file, area.counts.npcs)};
        // The outcome is taken from the reading itself and not from a new look at the disk. A file
        // changed between that reading and a later check therefore still shows up as changed.
        switch (file.level) {
            case LevelFile::Map:
                entry.outcome = area.mapFile;
                entry.inFull = area.mapInFull;
                break;
            case LevelFile::Data:
                entry.outcome = area.dataFile;
                entry.inFull = area.dataInFull;
                break;
            case LevelFile::Npc:
                entry.outcome = area.npcFile;
                entry.inFull = area.npcInFull;
                break;
        }
        watched.push_back(entry);
    }
    // Must come last: it goes through the filled watch list and starts from the recovery note.
    note = openingNote();
}

// Compares the recorded look at a file with a fresh one and returns the reason for holding it,
// with the strength of the hold in the second argument. An empty text goes with Hold::None, which
// lets save() write the file at once. The tests run from the strongest hold to the weakest, so a
// file gets one reason even when several apply.
std::string WorldEditor::concern(const Watched& entry, Hold& hold) const {
    hold = Hold::None;
    const levelfiles::FileOutcome& then = entry.outcome;
    const levelfiles::FileOutcome now = levelfiles::look(dir + "/" + entry.file.name);
    if (then.state == ReadableFile::State::Unreadable || then.directory) {
        // What it holds was never seen, so nothing here may take its place.
        hold = Hold::Always;
        // The hold stays even if the file has become readable since, because the world in memory
        // was built without its contents; only the wording differs.
        if (now.state == then.state && now.directory == then.directory) {
            return then.problem() + "; never replaced while it cannot be read";
        }
        return "could not be read when the world was opened; open it again to edit this file";
    }
    // Stamps are compared only for a file that is found; for one that is not, an equal state is
    // enough to call it unchanged.
    if (now.state == then.state && now.directory == then.directory &&
        (!now.found() || now.stamp == then.stamp)) {
        if (then.state == ReadableFile::State::NotRegular) {
            hold = Hold::UntilAskedTwice;
            return then.problem();
        }
        if (!then.found()) {
            // An absent file that was not expected, such as one in a new world, is simply created
            // by the save.
            if (entry.expected && !newWorld) {
                hold = Hold::UntilAskedTwice;
                return "missing";
            }
            return "";
        }
        // Writing would drop the part that was not read, so the user has to ask for it twice.
        if (!entry.inFull) {
            hold = Hold::UntilAskedTwice;
            return "read only in part: the game reads less than it holds";
        }
        if (!then.writable) {
            hold = Hold::UntilAskedTwice;
            return "read-only";
        }
        return "";
    }
    // Reached when the file appeared, vanished, changed its kind or got another stamp since the
    // recorded look.
    hold = Hold::UntilAskedTwice;
    return "changed on disk since it was opened";
}

std::string WorldEditor::openingNote() const {
    std::vector<std::pair<std::string, std::string>> held;
    std::vector<std::string> outside;
    for (const Watched& entry : watched) {
        // Asked before concern(), as in save(), so a link leading outside is named once, in its
        // own sentence, and not also among the held files.
        if (WorldFilesSave::linksOutside(dir, entry.file.name)) {
            outside.push_back(entry.file.name);
            continue;
        }
        Hold hold = Hold::None;
        const std::string why = concern(entry, hold);
        if (hold != Hold::None) {
            held.emplace_back(entry.file.name, why);
        }
    }
    std::string text = recovered;
    if (!held.empty()) {
        text += (text.empty() ? "" : " ") + std::string("Not read in full, left as they are by ") +
                "the first Ctrl+S: " + grouped(held) + ".";
    }
    return sentences(text, outsideNote(outside));
}

void WorldEditor::selectTile(int type) {
    // A type out of range is ignored and the earlier selection stays, so paint() can store the
    // selected tile without checking it again.
    if (type >= 0 && type < game::tileTypeCount) {
        selected = type;
    }
}

void WorldEditor::pickTile(int cell) {
    if (cell >= 0 && cell < game::tileCount) {
        // Goes through selectTile(), so a cell holding a value outside the known tile types leaves
        // the selection as it was.
        selectTile(area().tiles[static_cast<std::size_t>(cell)]);
    }
}

void WorldEditor::remember() {
    // Has to run before the change, or the snapshot would already contain it. The redo steps go
    // because they lead on from a world that this edit leaves behind.
    undoSteps.push_back({levels, areaColumn, areaRow});
    redoSteps.clear();
}

void WorldEditor::changedNow() {
    changed = true;
    ++changes;
    // An edit after a save that held files back withdraws the confirmation, so the next save asks
    // again instead of replacing them.
    saveWarned = false;
}

void WorldEditor::beginStroke() {
    stroking = true;
    strokeChanged = false;
    // Pushes the snapshot without remember(), because the redo steps must survive a stroke that
    // turns out to change nothing; endStroke() decides that.
    undoSteps.push_back({levels, areaColumn, areaRow});
}

void WorldEditor::paint(int cell) {
    if (!stroking || cell < 0 || cell >= game::tileCount) {
        return;
    }
    int& tile = editable().tiles[static_cast<std::size_t>(cell)];
    // Painting a cell with the tile it already has is no change, so it neither raises the revision
    // nor cancels a pending confirmation.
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
        // Takes back the snapshot from beginStroke(), so an empty stroke leaves no undo step that
        // would appear to do nothing. This relies on that snapshot still being on top of the
        // stack.
        undoSteps.pop_back();
    }
}

bool WorldEditor::goTo(int direction) {
    int column = areaColumn + (direction == RIGHT ? 1 : direction == LEFT ? -1 : 0);
    int row = areaRow + (direction == DOWN ? 1 : direction == UP ? -1 : 0);
    // The position is stored only after this test, so a refused move changes nothing: from row 0,
    // UP gives row -1 and false. Moving is no edit and leaves the undo steps and the changed mark
    // alone.
    if (column < 0 || column >= game::worldColumns || row < 0 || row >= game::worldRows) {
        return false;
    }
    areaColumn = column;
    areaRow = row;
    return true;
}

void WorldEditor::ensureNpc() {
    // The test comes first so that an area which already has a person gets no empty undo step.
    if (area().counts.npcs <= 0) {
        remember();
        editable().counts.npcs = 1;
        changedNow();
    }
}

void WorldEditor::placeNpc(int x, int y) {
    remember();
    AreaPlan& level = editable();
    level.npc.x = x;
    level.npc.y = y;
    if (level.counts.npcs <= 0) {
        level.counts.npcs = 1;
    }
    changedNow();
}

void WorldEditor::setNpcWord(const std::string& word) {
    // An empty word is ignored, so this call cannot clear the person's text, and an equal one adds
    // no undo step.
    if (word.empty() || word == area().npc.text) {
        return;
    }
    remember();
    // substr cuts a longer word to npcTextLength characters and takes a shorter one whole.
    editable().npc.text = word.substr(0, npcTextLength);
    changedNow();
}

void WorldEditor::changeCount(Count which, int delta) {
    DataCounts& counts = editable().counts;
    int& count = which == Count::BadGuys ? counts.badGuys
                 : which == Count::Npcs  ? counts.npcs
                                         : counts.itemSlots;
    // At the limits the clamp gives the old value back: count 0 with delta -1 stays 0, and the
    // call returns without an undo step.
    const int wanted = std::clamp(count + delta, 0, game::maxAreaCount);
    if (wanted == count) {
        return;
    }
    // The reference taken above stays valid, because remember() copies the world and does not move
    // or replace it.
    remember();
    count = wanted;
    changedNow();
}

void WorldEditor::restore(std::vector<Step>& from, std::vector<Step>& to) {
    // The present world goes onto the other stack before it is replaced, which is what makes undo
    // and redo each other's reverse. remember() would not do here, since it clears the redo steps.
    // The source stack must not be empty; undo() and redo() check that.
    to.push_back({levels, areaColumn, areaRow});
    Step step = std::move(from.back());
    from.pop_back();
    levels = std::move(step.world);
    // Show where the change was made.
    areaColumn = step.column;
    areaRow = step.row;
    // Stepping back counts as a change too, so the world is marked unsaved even when it again
    // equals what was last saved.
    changedNow();
}

bool WorldEditor::undo() {
    // Refused during a stroke, since endStroke() may pop the top step and must find the stroke's
    // own snapshot there.
    if (stroking || undoSteps.empty()) {
        return false;
    }
    restore(undoSteps, redoSteps);
    return true;
}

bool WorldEditor::redo() {
    // A redo in the middle of a stroke would push a step on top of the stroke's snapshot, and
    // endStroke() could then drop the wrong one.
    if (stroking || redoSteps.empty()) {
        return false;
    }
    restore(redoSteps, undoSteps);
    return true;
}

WorldEditor::SaveResult WorldEditor::save() {
    if (!directoryProblem.empty()) {
        note = "Not saved: " + directoryProblem + ". Your edits stay in the window.";
        return SaveResult::Failed;
    }
    // A new world may name a directory that is not there yet.
    mkdir(dir.c_str(), 0777);
    struct stat info {};
    // The result of mkdir is not looked at, because it also fails for a directory that already
    // exists. This test decides instead, and since stat follows links, a link to a directory is
    // accepted. mkdir makes one level only, so a missing parent ends here too.
    if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        const std::string why =
            stat(dir.c_str(), &info) != 0 ? std::strerror(errno) : std::strerror(ENOTDIR);
        note =
            "Not saved: cannot write in " + dir + ": " + why + ". Your edits stay in the window.";
        return SaveResult::Failed;
    }

    // True when the previous save held files back and no edit came after it, which makes this call
    // the confirmation.
    const bool asked = saveWarned;
    std::vector<std::pair<std::string, std::string>> leftAlone;
    std::vector<std::pair<std::string, std::string>> neverReplaced;
    std::vector<std::string> outside;
    WorldFilesSave files(dir);
    std::vector<std::string> written;
    for (const Watched& entry : watched) {
        // Whatever it holds, a file outside the world is not the world's to
        // replace.
        if (WorldFilesSave::linksOutside(dir, entry.file.name)) {
            outside.push_back(entry.file.name);
            continue;
        }
        Hold hold = Hold::None;
        const std::string why = concern(entry, hold);
        // Tested without regard to the confirmation, so asking a second time does not release
        // these files.
        if (hold == Hold::Always) {
            neverReplaced.emplace_back(entry.file.name, why);
            continue;
        }
        if (hold == Hold::UntilAskedTwice && !asked) {
            leftAlone.emplace_back(entry.file.name, why);
            continue;
        }
        written.push_back(entry.file.name);
    }
    for (const WorldFile& file : worldfiles::levelFiles()) {
        if (std::find(written.begin(), written.end(), file.name) == written.end()) {
            continue;
        }
        const AreaPlan& area = levels.area(file.column, file.row);
        // Each text is made from the world in memory, and files.add() only collects it; the
        // replacing is left to commit() below.
        files.add(file.name, file.level == LevelFile::Map    ? levelfiles::mapText(area.tiles)
                             : file.level == LevelFile::Data ? levelfiles::dataText(area.counts)
                                                             : levelfiles::npcText(area.npc));
    }
    // The game needs its pictures beside the level files, and plays the
    // sounds it finds there.
    int copied = 0;
    int soundsCopied = 0;
    std::vector<std::string> wanted = worldfiles::bitmaps();
    wanted.insert(wanted.end(), worldfiles::sounds().begin(), worldfiles::sounds().end());
    for (const std::string& name : wanted) {
        ReadableFile source(shipped + "/" + name);
        // A name already present in the world is kept whatever it is, and a picture or sound the
        // shipped directory lacks is skipped without failing the save.
        if (exists(dir + "/" + name) || !source.isOpen() || source.isDirectory()) {
            continue;
        }
        std::string bytes;
        source.readAll(bytes);
        files.add(name, std::move(bytes));
        // The conditional picks which counter to raise. The size test comes first because size() -
        // 4 would wrap around for a shorter name, and compare would then throw.
        ++(name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0 ? soundsCopied
                                                                            : copied);
    }

    std::string error;
    // A failed commit returns before the marks below are touched, so the world stays unsaved and a
    // confirmation already given still holds for the next try.
    if (!files.commit(error)) {
        const auto& replaced = files.replaced();
        note = "Not saved: " + error + ". " +
               (replaced.empty() ? std::string("Nothing was replaced")
                                 : "Only " + joined(replaced) + " were replaced") +
               "; your edits stay in the window.";
        return SaveResult::Failed;
    }
    for (Watched& entry : watched) {
        if (std::find(written.begin(), written.end(), entry.file.name) != written.end()) {
            // Looks again at what was just written; otherwise the next save would take the
            // editor's own files for ones changed by somebody else.
            entry.outcome = levelfiles::look(dir + "/" + entry.file.name);
            entry.inFull = true;
            // From now on the file exists even for an area without a person, so finding it gone
            // later is a reason to ask.
            entry.expected = true;
        }
    }
    newWorld = false;
    // Armed by the first save that holds files back and disarmed by the confirming one, so a file
    // that changes later needs two saves again.
    saveWarned = !leftAlone.empty() && !asked;
    // Edits to a file that was not written exist only in memory, so the world still counts as
    // unsaved.
    changed = !leftAlone.empty() || !neverReplaced.empty() || !outside.empty();
    note = "Saved " +
           (written.size() == worldfiles::levelFiles().size()
                ? std::string("the 18 level files")
                : std::to_string(written.size()) + " of the 18 level files") +
           " in " + dir +
           (copied > 0 ? " and " + std::to_string(copied) + " bitmaps the world lacked" : "") +
           (soundsCopied > 0 ? " and " + std::to_string(soundsCopied) + " sounds it lacked" : "") +
           ".";
    if (!leftAlone.empty()) {
        note += " Left untouched: " + grouped(leftAlone) + ". Ctrl+S again replaces them.";
    }
    if (!neverReplaced.empty()) {
        note += " Not replaced: " + grouped(neverReplaced) + ".";
    }
    note = sentences(note, outsideNote(outside));
    // Also returned when the files left out are ones a second save will not replace either; the
    // message tells the cases apart.
    return leftAlone.empty() && neverReplaced.empty() && outside.empty()
               ? SaveResult::Saved
               : SaveResult::AskedToConfirm;
}
