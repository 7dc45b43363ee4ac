// Worlds made to hurt: files that are not files, cannot be read, or hold
// more than the game reads. For each, what the game, the validator and the
// editor do with it; none of them may hang, and the editor may destroy
// nothing it did not read in full.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "EditorApp.h"
#include "TestSupport.h"
#include "WithoutOverride.h"
#include "WorldValidator.h"
#include "common/Constants.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "world/LevelFiles.h"
#include "world/WorldFilesSave.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Only queues the key: the editor saves when the next frame() handles its events, so look at files
// and messages after a frame, not straight after this call. Two calls before one frame count as
// two separate presses.
void pressSave() {
    pressKey(SDLK_s, KMOD_LCTRL);
}

// What the editor's saves do to the hostile file.
enum class Save {
    // Judged by the file's kind and, for a regular file, its bytes. Where the case has an editor
    // note, the message after the save must also name the file.
    Kept,      // untouched by this Ctrl+S
    Replaced,  // a regular file with what the editor shows
    // The message must begin with "Not saved: " and say that nothing was replaced, and the file
    // must keep its kind.
    Refused,   // the whole save refused, nothing replaced
};

// Blanks go in front and as many newlines behind, so the file grows by twice the count: "0 1 8"
// with 1 << 20 blanks makes 2 * 1048576 + 5 = 2097157 bytes that still hold three numbers.
std::string padded(const std::string& text, std::size_t blanks) {
    return std::string(blanks, ' ') + text + std::string(blanks, '\n');
}

// The longest word that still fits: the case using it expects no complaint from the game, while
// one character more would be past npcTextLength.
const std::string word254(npcTextLength, 'w');

// One row of the table: how to spoil the plain world, and what the game, the validator and the
// editor must then say and do. Both functions work on relative paths, so they rely on SetUp()
// having just rebuilt the working directory.
struct Hostile {
    const char* name;
    const char* file;  // the file made hostile
    // Makes the world hostile (the plain world is in the working directory).
    std::function<void()> make;
    // The same world as the game should see it, for its standard output.
    std::function<void()> asTheGameSeesIt;
    // Compared with the whole error output, not searched for in it, so a further line from the
    // game fails the case.
    const char* gameError;      // on the game's standard error ("" for nothing)
    // Searched for in each line. An empty string matches any line, but the validator must still
    // return at least one.
    const char* validatorLine;  // in one of the validator's lines
    // Searched for in the opening message. An empty string also switches off the check that a save
    // which keeps the file names it.
    const char* editorNote;     // in the editor's note on screen when opened
    // The outcomes of two presses in the same editor, so the second starts from what the first
    // left behind. Many files are kept at the first press and replaced at the second, which counts
    // as the user's consent.
    Save first;
    Save second;
    // Set where file modes must be obeyed: a process with root's capabilities opens a file of mode
    // 0 all the same, and the case would then test nothing.
    bool needsNoOverride = false;
};

// Every path under root as it stands, links not followed: its kind and,
// for a regular file, its size, time and (when small) bytes.
struct Seen {
    fs::file_type type;
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    // Left empty for files of 1 MB or more and for whatever is not a regular file; such entries
    // are compared by the other fields.
    std::string bytes;
    bool operator==(const Seen& other) const {
        return type == other.type && size == other.size && modified == other.modified &&
               bytes == other.bytes;
    }
};
std::map<std::string, Seen> everything(const std::string& root) {
    std::map<std::string, Seen> seen;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        Seen what{entry.symlink_status().type(), 0, {}, ""};
        // Asking a FIFO for its size fails, and reading it could wait for a writer, so only the
        // kind is recorded for entries other than regular files.
        if (what.type == fs::file_type::regular) {
            what.size = entry.file_size();
            what.modified = entry.last_write_time();
            // Keeps the 10 MB and 6 GB journals out of the test's own memory; a change to one of
            // them shows in its size or its time.
            if (what.size < (1u << 20)) {
                what.bytes = bytesOf(entry.path().string());
            }
        }
        seen.emplace(fs::relative(entry.path(), root).string(), what);
    }
    return seen;
}

// The process's memory in kB, as /proc/self/status gives it ("VmHWM",
// the peak since the last resetMemoryPeak(), or "VmRSS").
long memoryKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The colon makes the whole field name match. For "VmRSS:   5120 kB", stol skips the
        // blanks after the colon and stops at " kB", giving 5120. A field that is not found gives
        // -1.
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}
// Linux takes a 5 written here as the request to set the peak (VmHWM) back to the present resident
// size, so that a later reading covers only what happened since.
void resetMemoryPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The three counts are bad guys, people and item slots: one person, whose record is the given
// text, and the eight slots of the plain world.
void npcArea(const std::string& record) {
    writeTextFile("level00.dat", "0 1 8\n");
    writeTextFile("level00.npc", record);
}

// The result is ignored, so a file that is not there is no error. A link is removed itself, not
// the file it points to.
void removeFile(const char* name) {
    std::remove(name);
}

class HostileWorldTest : public ::testing::Test {
  protected:
    // The plain world: fixture bitmaps, six empty areas, room for the
    // starting items.
    void SetUp() override {
        // The table tests call SetUp() again for each case, so it must clear away whatever the
        // last case left, directories and links included, before building the world anew.
        for (const auto& entry : fs::directory_iterator(".")) {
            chmod(entry.path().c_str(), 0755);
            fs::remove_all(entry.path());
        }
        writeAllBitmaps();
        writeEmptyWorld();
        // Written after writeEmptyWorld() because it replaces that world's counts for the first
        // area.
        writeTextFile("level00.dat", "0 0 8\n");
    }
    // The event queue belongs to the whole process: a key still queued here could reach the editor
    // of the next test.
    void TearDown() override {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }

    // The game's standard output and error from a start-up.
    std::pair<std::string, std::string> startGame() {
        // Throws away what was printed earlier, so that the text returned is this start-up's
        // alone. The engine lives only inside the braces below, so whatever it prints while being
        // destroyed is included too.
        capture.take();
        ErrorCapture errors;
        { Engine game(game::screenWidth, game::screenHeight, false); }
        return {capture.take(), errors.text()};
    }

    TempDir dir;
    ConsoleCapture capture;
};

}  // namespace

// Each case takes one spoiled world through the game, the validator and the editor, in that order,
// because only the editor is asked to write: its saves would change what the others see. A case
// without asTheGameSeesIt skips the comparison of the game's standard output but not that of its
// error output.
TEST_F(HostileWorldTest, NoProgramHangsOrDestroysWhatItCouldNotRead) {
    // 10485760 characters, of which the game is expected to use the first npcTextLength; the
    // case's second world holds just those.
    const std::string bigWord(10 * 1024 * 1024, 'b');
    const Hostile cases[] = {
        {"a FIFO as a map", "level00.map",
         [] {
             removeFile("level00.map");
             mkfifo("level00.map", 0644);
         },
         [] { writeTextFile("level00.map", ""); },
         "setUpTiles: level00.map: cannot be read: a named pipe (FIFO), not a regular file\n",
         "level00.map: cannot be read: a named pipe (FIFO), not a regular file (the game cannot "
         "show area (0,0))",
         "level00.map (cannot be read: a named pipe (FIFO), not a regular file)", Save::Kept,
         Save::Replaced},
        {"a FIFO as a data file", "level10.dat",
         [] {
             removeFile("level10.dat");
             mkfifo("level10.dat", 0644);
         },
         [] { writeTextFile("level10.dat", ""); },
         "setAreaData: level10.dat: cannot be read: a named pipe (FIFO), not a regular file\n",
         "level10.dat: cannot be read: a named pipe (FIFO)", "level10.dat (cannot be read",
         Save::Kept, Save::Replaced},
        {"a FIFO as an NPC file", "level00.npc",
         [] {
             npcArea("");
             removeFile("level00.npc");
             mkfifo("level00.npc", 0644);
         },
         [] { npcArea(""); },
         "setAreaData: level00.npc: cannot be read: a named pipe (FIFO), not a regular file\n",
         "level00.npc: cannot be read: a named pipe (FIFO), not a regular file, but area (0,0) "
         "has 1 NPCs",
         "level00.npc (cannot be read: a named pipe", Save::Kept, Save::Replaced},
        {"a FIFO as the NPC file of two people", "level00.npc",
         [] {
             writeTextFile("level00.dat", "0 2 8\n");
             removeFile("level00.npc");
             mkfifo("level00.npc", 0644);
         },
         [] {
             writeTextFile("level00.dat", "0 2 8\n");
             writeTextFile("level00.npc", "");
         },
         "setAreaData: level00.npc: cannot be read: a named pipe (FIFO), not a regular file\n",
         "level00.npc: cannot be read: a named pipe (FIFO), not a regular file, but area (0,0) "
         "has 2 NPCs",
         "level00.npc (cannot be read: a named pipe", Save::Kept, Save::Replaced},
        {"/dev/null linked as a map", "level00.map",
         [] {
             removeFile("level00.map");
             symlink("/dev/null", "level00.map");
         },
         [] { writeTextFile("level00.map", ""); },
         "setUpTiles: level00.map: cannot be read: a device, not a regular file\n",
         "level00.map: cannot be read: a device, not a regular file",
         "level00.map links outside the world; not written.", Save::Kept, Save::Kept},
        {"a FIFO as a bitmap", "npc.bmp",
         [] {
             removeFile("npc.bmp");
             mkfifo("npc.bmp", 0644);
         },
         nullptr, "", "npc.bmp: cannot be loaded: Couldn't open ./npc.bmp: a named pipe (FIFO)", "",
         Save::Kept, Save::Kept},
        {"a directory as a level file", "level11.map",
         [] {
             removeFile("level11.map");
             makeDirectory("level11.map");
         },
         nullptr, "", "level11.map: cannot be read: Is a directory",
         "level11.map (cannot be read: Is a directory; never replaced while it cannot be read)",
         Save::Kept, Save::Kept},
        {"/dev/zero linked as a level file", "level10.dat",
         [] {
             removeFile("level10.dat");
             symlink("/dev/zero", "level10.dat");
         },
         [] { writeTextFile("level10.dat", ""); },
         "setAreaData: level10.dat: cannot be read: a device, not a regular file\n",
         "level10.dat: cannot be read: a device, not a regular file",
         "level10.dat links outside the world; not written.", Save::Kept, Save::Kept},
        {"an unreadable file", "level10.dat",
         [] {
             writeTextFile("level10.dat", "3 0 0\n");
             chmod("level10.dat", 0);
         },
         [] { removeFile("level10.dat"); },
         "setAreaData: level10.dat: cannot be read: Permission denied\n",
         "level10.dat: cannot be read: Permission denied",
         "level10.dat (cannot be read: Permission denied; never replaced while it cannot be "
         "read)",
         Save::Kept, Save::Kept, true},
        {"a 10 MB word", "level00.npc", [&] { npcArea("10 20 " + bigWord + "\n"); },
         [] { npcArea("10 20 " + std::string(npcTextLength, 'b') + "\n"); }, "",
         "level00.npc: the word is longer than 254 characters",
         "level00.npc (read only in part: the game reads less than it holds)", Save::Kept,
         Save::Replaced},
        {"extra words", "level00.npc", [] { npcArea("10 20 Hello there\n"); },
         [] { npcArea("10 20 Hello\n"); }, "", "level00.npc: holds more than one word",
         "level00.npc (read only in part", Save::Kept, Save::Replaced},
        {"extra numbers", "level20.map",
         [] { writeTextFile("level20.map", uniformMap(0) + " 7 7\n"); }, nullptr, "",
         "level20.map: holds more than 260 numbers", "level20.map (read only in part", Save::Kept,
         Save::Replaced},
        {"a dangling link", "level10.dat",
         [] {
             removeFile("level10.dat");
             symlink("nowhere/level10.dat", "level10.dat");
         },
         [] { removeFile("level10.dat"); }, "", "level10.dat: missing", "level10.dat (missing)",
         Save::Kept, Save::Refused},
        {"a read-only level file", "level10.map", [] { chmod("level10.map", 0444); }, nullptr, "",
         "", "level10.map (read-only)", Save::Kept, Save::Replaced},
        {"blank padding at the limits", "level00.npc",
         [] {
             writeTextFile("level00.dat", padded("0 1 8", 1 << 20));
             writeTextFile("level00.npc", padded("10 20 " + word254, 1 << 20));
         },
         [] { npcArea("10 20 " + word254 + "\n"); }, "", "", "", Save::Replaced, Save::Replaced},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        std::string reference;
        // The reference run needs a world of its own, so the directory is rebuilt afterwards and
        // make() starts from the plain world, not from the reference one.
        if (c.asTheGameSeesIt) {
            c.asTheGameSeesIt();
            reference = startGame().first;
            SetUp();
        }
        c.make();
        // Held until the end of the case, so the game, the validator and the editor all run
        // without the capabilities that override file modes.
        std::unique_ptr<WithoutOverride> ordinaryUser;
        if (c.needsNoOverride) {
            ordinaryUser = std::make_unique<WithoutOverride>();
            ASSERT_TRUE(ordinaryUser->ok);
            // Shows that the file really is closed to this process before anything is concluded
            // from the case. O_NONBLOCK keeps the open from waiting, should the file be a FIFO.
            const int fd = open(c.file, O_RDONLY | O_NONBLOCK);
            ASSERT_LT(fd, 0) << "the capabilities were not dropped";
        }

        // The game: what it prints on its console is what it prints for the
        // world as it sees it; why goes to the error stream.
        const auto [out, err] = startGame();
        if (c.asTheGameSeesIt) {
            EXPECT_EQ(out, reference);
        }
        EXPECT_EQ(err, c.gameError);

        // The validator names the file and why.
        const std::vector<std::string> problems = WorldValidator(".").run();
        const bool named =
            std::any_of(problems.begin(), problems.end(), [&](const std::string& line) {
                return std::string(c.validatorLine).empty() ||
                       line.find(c.validatorLine) != std::string::npos;
            });
        EXPECT_TRUE(named) << c.validatorLine;

        // The editor shows it, and saves twice.
        const std::string before = fs::is_regular_file(c.file) ? bytesOf(c.file) : "";
        // The kind of the entry itself, links not followed, so a link swapped for a regular file
        // counts as a change.
        const auto type = fs::symlink_status(c.file).type();
        {
            EditorApp editor(dir.path(), dir.path(), OSTRAVEL_EDITOR_FONT);
            ASSERT_TRUE(editor.ready());
            ASSERT_TRUE(editor.frame());
            EXPECT_NE(editor.message().find(c.editorNote), std::string::npos) << editor.message();
            // The same editor takes both presses. It has to remember after the first which files
            // it left alone, for the second to be able to replace them.
            for (const Save expected : {c.first, c.second}) {
                pressSave();
                ASSERT_TRUE(editor.frame());
                const std::string said = editor.message();
                switch (expected) {
                    case Save::Kept:
                        EXPECT_EQ(fs::symlink_status(c.file).type(), type) << said;
                        if (type == fs::file_type::regular) {
                            EXPECT_EQ(bytesOf(c.file), before) << said;
                        }
                        if (std::string(c.editorNote).size() > 0) {
                            EXPECT_NE(said.find(c.file), std::string::npos) << said;
                        }
                        break;
                    case Save::Replaced:
                        EXPECT_TRUE(fs::is_regular_file(c.file)) << said;
                        // A save may leave other files alone and still pass; only a message that
                        // the whole save was refused fails here.
                        EXPECT_EQ(said.find("Not saved"), std::string::npos) << said;
                        break;
                    case Save::Refused:
                        EXPECT_EQ(said.rfind("Not saved: ", 0), 0u) << said;
                        EXPECT_NE(said.find("Nothing was replaced"), std::string::npos) << said;
                        EXPECT_EQ(fs::symlink_status(c.file).type(), type) << said;
                        break;
                }
            }
        }
        // No temporary file is ever left behind.
        for (const auto& entry : fs::directory_iterator(".")) {
            // The temporaries of a save start with a dot, as in .level00.map.ostravel-new, and no
            // file of the world does, so the first character is enough to tell them.
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
        ordinaryUser.reset();
    }
}

// The link's target lies inside the world's folder, so saving through it is allowed. A link
// leading out of the folder is left unwritten, as the last test here checks.
TEST_F(HostileWorldTest, ASymlinkedLevelFileStaysALinkAndItsTargetGetsTheSave) {
    makeDirectory("shared");
    writeTextFile("shared/level10.dat", "2 0 0\n");
    // A mode unlike that of a newly written file, so that the check at the end can tell whether
    // the save carried it over.
    chmod("shared/level10.dat", 0640);
    removeFile("level10.dat");
    ASSERT_EQ(symlink("shared/level10.dat", "level10.dat"), 0);
    // Makes a second file that needs care: a read-only level file is kept at the first Ctrl+S and
    // replaced at the second, which is why the test presses twice.
    chmod("level10.map", 0444);

    // The game and the validator read through the link.
    {
        capture.take();
        Engine game(game::screenWidth, game::screenHeight, false);
        // The areas are counted 00, 01, 10, 11, 20, 21, so index 2 is the one that level10.dat
        // describes. Its first number, 2, can only have come through the link.
        EXPECT_EQ(game.areas[2]->getNumBadGuys(), 2);
    }
    for (const std::string& line : WorldValidator(".").run()) {
        EXPECT_EQ(line.find("level10.dat"), std::string::npos) << line;
    }

    EditorApp editor(dir.path(), dir.path(), OSTRAVEL_EDITOR_FONT);
    ASSERT_TRUE(editor.ready());
    ASSERT_TRUE(editor.frame());
    // Moves from area (0,0) to area (1,0), whose counts are in level10.dat; the change below then
    // turns its "2 0 0" into "3 0 0".
    editor.editor().goTo(RIGHT);
    editor.editor().changeCount(WorldEditor::Count::BadGuys, 1);
    pressSave();
    pressSave();
    ASSERT_TRUE(editor.frame());
    // Six areas with a map, a data and an NPC file each make 18. The full number shows that
    // neither the link nor the read-only file was left out.
    EXPECT_NE(editor.message().find("Saved the 18 level files"), std::string::npos)
        << editor.message();
    EXPECT_TRUE(fs::is_symlink("level10.dat"));
    EXPECT_EQ(bytesOf("shared/level10.dat"), "3 0 0\n");
    // Never wider than before: the target's and the read-only file's modes.
    EXPECT_EQ(fs::status("shared/level10.dat").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status("level10.map").permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // Both folders are searched, since a temporary could be left beside the link or beside its
    // target.
    for (const char* where : {".", "shared"}) {
        for (const auto& entry : fs::directory_iterator(where)) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
}

TEST_F(HostileWorldTest, ALevelFileThatBecomesADirectoryBeforeASaveLetsItReplaceNothing) {
    EditorApp editor(dir.path(), dir.path(), OSTRAVEL_EDITOR_FONT);
    ASSERT_TRUE(editor.ready());
    ASSERT_TRUE(editor.frame());
    // Turns the first area's "0 0 8" into "1 0 8", an edit that shows on disk whether the rest of
    // the world was saved.
    editor.editor().changeCount(WorldEditor::Count::BadGuys, 1);
    // Done after the editor has read the file, so the save itself has to notice that something
    // else now stands there.
    removeFile("level11.map");
    makeDirectory("level11.map");
    pressSave();
    ASSERT_TRUE(editor.frame());
    EXPECT_NE(editor.message().find("Left untouched: level11.map (changed on disk since it was "
                                    "opened). Ctrl+S again replaces them."),
              std::string::npos)
        << editor.message();
    // The first press passes over the directory and still writes the other files.
    EXPECT_EQ(bytesOf("level00.dat"), "1 0 8\n");

    // The second Ctrl+S asks for it: the whole save is refused.
    pressSave();
    ASSERT_TRUE(editor.frame());
    EXPECT_EQ(editor.message(), "Not saved: " + dir.path() +
                                    "/level11.map is a directory. Nothing was replaced; your edits "
                                    "stay in the window.");
    EXPECT_EQ(bytesOf("level00.dat"), "1 0 8\n");
    EXPECT_TRUE(fs::is_directory("level11.map"));
    // One file could not be written, so the world must still count as unsaved and the edits must
    // not be dropped.
    EXPECT_TRUE(editor.editor().unsaved());
    for (const auto& entry : fs::directory_iterator(".")) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
}

// Each case plants a journal in a world that also holds a real leftover, opens the editor, and
// compares the whole tree before and after. Only the paths listed in the case may go, and those
// must go.
TEST_F(HostileWorldTest, ASaveJournalNeverLeadsTheEditorBeyondTheWorldsOwnTemporaryFiles) {
    const std::string world = dir.path() + "/world";
    const std::string journal = "world/" + std::string(WorldFilesSave::journalName);
    const std::string temporary = "world/.level00.map.ostravel-new";
    // What a genuine save cut short leaves for level10.map.
    const std::string ours = "world/.level10.map.ostravel-new";
    // A journal is the line "renaming", then one line per file: its name, a tab, and the path of
    // its temporary. This line is genuine, so cases that add it also show that the real leftover
    // is still cleared when its neighbours are hostile.
    const std::string oursLine = "level10.map\t" + dir.path() + "/" + ours + "\n";
    // The temporary folder's own name, for a path that climbs out and comes back: from /tmp/abc,
    // "../abc/precious.txt" is precious.txt again.
    const std::string here = fs::path(dir.path()).filename().string();
    const auto write = [&](const std::string& text) { writeTextFile(journal, text); };
    const std::string leftAlone = "The save journal " + world + "/" + WorldFilesSave::journalName;
    const std::string untouched = ": left alone, and nothing it names was touched. ";
    // Two files are listed and the temporary of one, level10.map, is still there, so the other
    // counts as replaced: 1 of 2. The case with three lines gives 2 of 3 in the same way.
    const std::string cutShort = "An earlier save was cut short after replacing 1 of 2 files";

    struct HostileJournal {
        const char* name;
        std::function<void()> make;
        std::string said;  // in the note on screen
        // Checked both ways: when false, the text must be absent from the error stream.
        bool onErrorStream;
        // Paths relative to the temporary directory, as everything() gives them. An empty list
        // means that the whole tree must stay as it was.
        std::vector<std::string> removed;  // all that may go
        // When empty, the case presses no save at all.
        std::string blocking = "";         // what a save then names as blocking it
        bool needsNoOverride = false;
    };
    const HostileJournal cases[] = {
        {"a temporary path outside the world",
         [&] { write("renaming\nlevel00.map\tprecious.txt\n" + oursLine); },
         cutShort,
         false,
         {journal, ours}},
        {"an absolute temporary path",
         [&] { write("renaming\nlevel00.map\t" + dir.path() + "/precious.txt\n" + oursLine); },
         cutShort,
         false,
         {journal, ours}},
        {"temporary paths through ../",
         [&] {
             write("renaming\nlevel00.map\t../" + here + "/precious.txt\nlevel01.map\tworld/../" +
                   "home/secret\n" + oursLine);
         },
         "An earlier save was cut short after replacing 2 of 3 files",
         false,
         {journal, ours}},
        {"names that are no file of the world",
         [&] {
             // Five of these lines are refused: the four whose first part is no level file's name,
             // and the last, which has a proper name but notes.txt as its temporary. The genuine
             // line between them is still honoured.
             write("renaming\nnotes.txt\tworld/notes.txt\n../precious.txt\tprecious.txt\n" +
                   dir.path() +
                   "/precious.txt\tprecious.txt\nlevel00.map/../../precious.txt\t"
                   "precious.txt\n" +
                   oursLine + "level10.map\tworld/notes.txt\n");
         },
         leftAlone +
             " held 5 lines that name no temporary file of this world: ignored, and nothing "
             "they name was touched.",
         true,
         {journal, ours}},
        {"a temporary that is a link to a file outside",
         [&] {
             // A link's text is resolved from the folder the link is in, so from world/ this leads
             // to precious.txt one level up.
             symlink("../precious.txt", temporary.c_str());
             write("renaming\nlevel00.map\t" + temporary + "\n" + oursLine);
         },
         "Left alone, not a regular file: " + dir.path() + "/" + temporary +
             " (remove it by hand).",
         true,
         {journal, ours}},
        {"a directory as a temporary",
         [&] {
             // The file inside shows whether the directory was emptied. The directory has the name
             // that level00.map's temporary needs, so a later save is blocked as well.
             makeDirectory(temporary);
             writeTextFile(temporary + "/inside", "kept\n");
             write("renaming\nlevel00.map\t" + temporary + "\n" + oursLine);
         },
         "Left alone, not a regular file: " + dir.path() + "/" + temporary +
             " (remove it by hand).",
         true,
         {journal, ours},
         "the directory " + dir.path() + "/" + temporary + " blocks saving; remove it"},
        {"a journal that is a link",
         [&] {
             // The linked text includes the genuine line, yet the real leftover must stay too: a
             // journal that is a link is not acted on at all.
             writeTextFile("journal", "renaming\nlevel00.map\tprecious.txt\n" + oursLine);
             symlink("../journal", journal.c_str());
         },
         leftAlone + " is a symbolic link" + untouched + "Remove it: no save leaves one like it.",
         true,
         {}},
        {"a journal that is a FIFO",
         [&] { mkfifo(journal.c_str(), 0644); },
         leftAlone + " is a named pipe (FIFO)" + untouched,
         true,
         {}},
        {"a journal that is a directory",
         [&] {
             makeDirectory(journal);
             writeTextFile(journal + "/inside", "renaming\nlevel00.map\tprecious.txt\n");
         },
         leftAlone + " is a directory" + untouched + "It blocks saving: remove it to save.",
         true,
         {},
         "the directory " + world + "/" + WorldFilesSave::journalName +
             " blocks saving; remove it"},
        {"an unreadable journal",
         [&] {
             write("renaming\nlevel00.map\tprecious.txt\n" + oursLine);
             chmod(journal.c_str(), 0);
         },
         leftAlone + " cannot be read (Permission denied)" + untouched +
             "Make it readable and open the world again, or remove it.",
         true,
         {},
         "",
         true},
        {"a 10 MB journal",
         [&] {
             // The beginning is a proper journal and the rest is filler up to 10485760 bytes, so
             // it is the size alone that has it left alone, before any line counts.
             std::string text = "renaming\nlevel00.map\tprecious.txt\n";
             text.resize(10u << 20, 'x');
             write(text);
         },
         leftAlone + " is larger than 64 KB (10485760 bytes)" + untouched,
         true,
         {}},
        {"a sparse 6 GB journal",
         [&] {
             write("renaming\nlevel00.map\tprecious.txt\n");
             // Lengthens the file with a hole, so it claims 6442450944 bytes while taking hardly
             // any disk space. off_t{6} has the shift done in off_t, as the result does not fit a
             // 32-bit int.
             ASSERT_EQ(truncate(journal.c_str(), off_t{6} << 30), 0);
         },
         leftAlone + " is larger than 64 KB (6442450944 bytes)" + untouched,
         true,
         {}},
        {"binary garbage",
         [&] {
             std::string bytes;
             // A fixed, non-zero start makes the same 4096 bytes on every run, so a failure can be
             // repeated. From zero, these shifts and exclusive-ors would give nothing but zeros.
             std::uint32_t state = 2463534242u;
             while (bytes.size() < 4096) {
                 state ^= state << 13;
                 state ^= state >> 17;
                 state ^= state << 5;
                 bytes.push_back(static_cast<char>(state & 0xff));
             }
             write(bytes);
         },
         " lines that name no temporary file of this world: ignored",
         true,
         {journal}},
    };

    // Besides the world, it lays out what must survive: a file and a folder outside it, and a file
    // inside it that is no level file. The half-written temporary is the one thing a proper
    // clean-up removes.
    const auto makeWorld = [&] {
        SetUp();
        makeDirectory("world");
        makeDirectory("home");
        std::string error;
        ASSERT_TRUE(levelfiles::writeWorld("world", levelfiles::emptyWorld(), error)) << error;
        writeTextFile("precious.txt", "precious\n");
        writeTextFile("home/secret", "secret\n");
        writeTextFile("world/notes.txt", "the maker's notes\n");
        writeTextFile(ours, "half a save\n");
    };
    // How much more memory the editor holds at its peak while it opens the
    // world and draws it once.
    const auto grownOnOpening = [&](std::unique_ptr<EditorApp>& opened) {
        // The resident size is read first and the peak reset next, so the difference is the growth
        // during opening and the first frame. The editor is handed out through the parameter,
        // which keeps it alive for the caller's further checks.
        const long resident = memoryKilobytes("VmRSS");
        resetMemoryPeak();
        opened = std::make_unique<EditorApp>(world, dir.path(), OSTRAVEL_EDITOR_FONT);
        EXPECT_TRUE(opened->ready()) << opened->error();
        EXPECT_TRUE(opened->frame());
        return memoryKilobytes("VmHWM") - resident;
    };
    // The same world without a journal, opened once to take what the
    // editor always takes and once more to measure what it needs.
    long needed = 0;
    for (int k = 0; k < 2; ++k) {
        makeWorld();
        std::unique_ptr<EditorApp> plain;
        needed = grownOnOpening(plain);
    }

    for (const HostileJournal& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld();
        c.make();
        // Taken after the journal is planted and, like the second snapshot, outside the block that
        // gives up the capabilities, so both read the unreadable journal under the same rights.
        const std::map<std::string, Seen> before = everything(dir.path());

        std::string said;
        std::string errors;
        long grown = 0;
        {
            std::unique_ptr<WithoutOverride> ordinaryUser;
            if (c.needsNoOverride) {
                ordinaryUser = std::make_unique<WithoutOverride>();
                ASSERT_TRUE(ordinaryUser->ok);
            }
            ErrorCapture stderrText;
            std::unique_ptr<EditorApp> editor;
            grown = grownOnOpening(editor);
            ASSERT_TRUE(editor->ready());
            // The message and the error text are copied before any save is pressed, since a save
            // puts its own message in place of the opening one.
            said = editor->message();
            errors = stderrText.text();
            ordinaryUser.reset();

            // Whatever stands in a file's place is named when it blocks a save.
            if (!c.blocking.empty()) {
                pressSave();
                ASSERT_TRUE(editor->frame());
                EXPECT_EQ(editor->message(), "Not saved: " + c.blocking +
                                                 ". Nothing was replaced; your edits stay in the "
                                                 "window.");
            }
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(errors.find(c.said) != std::string::npos, c.onErrorStream) << errors;
        if (c.onErrorStream) {
            EXPECT_EQ(errors.rfind("ostravel-editor: ", 0), 0u) << errors;
        }
        // The journal is read a bounded piece at a time, never whole: not
        // 4 MB more than the editor needs for the world alone.
        EXPECT_LT(grown, needed + 4 * 1024) << "kB more at the peak; " << needed << " kB without";

        // Nothing but the world's own leftovers is gone, and nothing changed.
        const std::map<std::string, Seen> after = everything(dir.path());
        for (const auto& [path, what] : before) {
            const bool mayGo =
                std::find(c.removed.begin(), c.removed.end(), path) != c.removed.end();
            const auto now = after.find(path);
            if (mayGo) {
                EXPECT_EQ(now, after.end()) << path << " is still there";
            } else if (now == after.end()) {
                ADD_FAILURE() << path << " was removed";
            } else {
                EXPECT_TRUE(now->second == what) << path << " changed";
            }
        }
        // Catches what the loop above cannot: files that opening, or the blocked save, has added.
        for (const auto& [path, what] : after) {
            EXPECT_EQ(before.count(path), 1u) << path << " is new";
        }
    }
}

// The map cannot be saved here, whatever the user does in the editor: unlike a file read only in
// part, a link out of the world is not replaced at the second Ctrl+S either.
TEST_F(HostileWorldTest, ALevelFileLinkedOutsideTheWorldIsNeverWrittenThrough) {
    struct Outside {
        const char* name;
        // Resolved from world/, where the link is, so all three forms lead to the same
        // home/level00.map.
        std::string link;   // what world/level00.map points to
        std::string bytes;  // the file outside the world
    };
    const Outside cases[] = {
        {"an absolute link to a map read in full", dir.path() + "/home/level00.map",
         uniformMap(1) + "\n"},
        // Read only in part: a second Ctrl+S used to replace it.
        {"a relative link to a file read in part", "../home/level00.map", "my own notes\n"},
        {"a link out through the world's own folder", "../world/../home/level00.map",
         uniformMap(2) + "\n"},
    };
    const std::string world = dir.path() + "/world";
    const std::string said = "level00.map links outside the world; not written.";
    for (const Outside& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        makeDirectory("world");
        makeDirectory("home");
        std::string error;
        ASSERT_TRUE(levelfiles::writeWorld("world", levelfiles::emptyWorld(), error)) << error;
        writeTextFile("home/level00.map", c.bytes);
        removeFile("world/level00.map");
        ASSERT_EQ(symlink(c.link.c_str(), "world/level00.map"), 0);

        EditorApp editor(world, dir.path(), OSTRAVEL_EDITOR_FONT);
        ASSERT_TRUE(editor.ready());
        ASSERT_TRUE(editor.frame());
        EXPECT_NE(editor.message().find(said), std::string::npos) << editor.message();
        // Two edits with different fates: the painted tile belongs to the linked map and cannot be
        // written, while the new bad guy belongs to level00.dat and must be.
        editor.editor().beginStroke();
        editor.editor().paint(0);
        editor.editor().endStroke();
        editor.editor().changeCount(WorldEditor::Count::BadGuys, 1);
        // Both presses must end alike, with 17 of the 18 files saved, the outside file's bytes
        // unchanged and the link still a link.
        for (int press = 0; press < 2; ++press) {
            pressSave();
            ASSERT_TRUE(editor.frame());
            const std::string note = editor.message();
            EXPECT_EQ(note.rfind("Saved 17 of the 18 level files in " + world, 0), 0u) << note;
            EXPECT_NE(note.find(said + " To save it in the world, replace the link by a file"),
                      std::string::npos)
                << note;
            EXPECT_EQ(bytesOf("home/level00.map"), c.bytes);
            EXPECT_TRUE(fs::is_symlink("world/level00.map"));
            // The rest is saved.
            EXPECT_EQ(bytesOf("world/level00.dat"),
                      levelfiles::dataText(editor.editor().world().area(0, 0).counts));
        }
        // The painted tile is still only in the window, so the editor must not call the world
        // saved.
        EXPECT_TRUE(editor.editor().unsaved());
        for (const char* where : {"world", "home"}) {
            for (const auto& entry : fs::directory_iterator(where)) {
                EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
            }
        }
    }
}
