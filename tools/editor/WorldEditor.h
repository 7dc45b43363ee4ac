#pragma once

#include <string>
#include <vector>

#include "world/LevelFiles.h"
#include "world/WorldFiles.h"

// The world being edited, with everything a change can do to it: paint and
// pick tiles, go to another area, place the area's person and give him his
// word, change the three counts, undo and redo, and save. It knows nothing
// of the window; EditorApp turns events into these calls.
class WorldEditor {
  public:
    enum class Count { BadGuys, Npcs, ItemSlots };
    enum class SaveResult { Saved, AskedToConfirm, Failed };

    // Opens the world in directory, or an empty world when it holds no
    // level file. Missing bitmaps are taken from shippedDirectory when saving.
    // What an earlier save cut short left behind is removed first.
    WorldEditor(std::string directory, std::string shippedDirectory);

    const WorldPlan& world() const { return levels; }
    const std::string& directory() const { return dir; }
    int column() const { return areaColumn; }
    int row() const { return areaRow; }
    int areaIndex() const { return levelfiles::areaIndex(areaColumn, areaRow); }
    const AreaPlan& area() const { return levels.areas[areaIndex()]; }

    int selectedTile() const { return selected; }
    void selectTile(int type);
    // Selects the tile in a cell of the current area.
    void pickTile(int cell);

    // A paint stroke: every cell painted between begin and end is one step
    // for undo.
    void beginStroke();
    void paint(int cell);
    void endStroke();

    // Goes to the neighbouring area toward a Direction; false at the border.
    bool goTo(int direction);

    // The person's top-left at (x, y); gives the area a person if it has none.
    void placeNpc(int x, int y);
    // Gives the area a person if it has none (typing his word begins).
    void ensureNpc();
    void setNpcWord(const std::string& word);
    // Raises or lowers a count by one, within 0 and the game's limit.
    void changeCount(Count which, int delta);

    bool undo();
    bool redo();

    // Writes the eighteen level files (and any bitmap the directory lacks)
    // all together: nothing is replaced unless every file is ready. A file
    // not read in full when opened (missing though expected, cut short,
    // holding more than the game reads, not a regular file, read-only, or
    // changed on disk since) is left untouched by the first call and
    // replaced only by a second call with no edit between; a file that
    // cannot be read is never replaced, and neither is a link whose target
    // lies outside the directory. Every level file is watched from the
    // opening on (a new world's too), so one changed on disk by anyone else
    // since it was opened or last saved is held back the same way.
    SaveResult save();

    bool unsaved() const { return changed; }
    // Counts every change to the world, so a viewer knows when to look again.
    unsigned revision() const { return changes; }
    // What the last action has to tell the maker ("" for nothing).
    const std::string& message() const { return note; }
    // What was wrong with the files when they were opened, one line each,
    // after what the save journal's recovery would not touch.
    const std::vector<std::string>& openingProblems() const { return problemsOnOpening; }

  private:
    struct Step {
        WorldPlan world;
        int column;
        int row;
    };
    // Records the world as it is, before a change, for undo.
    void remember();
    void changedNow();
    void restore(std::vector<Step>& from, std::vector<Step>& to);
    AreaPlan& editable() { return levels.areas[areaIndex()]; }

    std::string dir;
    std::string shipped;
    WorldPlan levels;
    int areaColumn = 0;
    int areaRow = 0;
    int selected = 0;
    bool changed = false;
    unsigned changes = 0;
    std::string note;

    std::vector<Step> undoSteps;
    std::vector<Step> redoSteps;
    bool stroking = false;
    bool strokeChanged = false;

    // One level file as it was when opened (or last saved).
    struct Watched {
        WorldFile file;
        levelfiles::FileOutcome outcome;
        bool inFull = false;
        bool expected = false;
    };
    enum class Hold { None, UntilAskedTwice, Always };
    // Why a save must not simply replace the file, and how it is held.
    std::string concern(const Watched& watched, Hold& hold) const;
    // What the files say when opened: the note on screen.
    std::string openingNote() const;

    std::vector<Watched> watched;
    bool newWorld = false;
    // Why nothing can be read or saved in the directory ("" when it can).
    std::string directoryProblem;
    std::string recovered;
    bool saveWarned = false;
    std::vector<std::string> problemsOnOpening;
};
