// A save killed outright (kill -9) at each of its renames, and the editor's
// next start: every file is the old one or the new one, never a part; the
// start removes what the save left and says which areas may be mixed.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "EditorApp.h"
#include "TestSupport.h"
#include "WorldEditor.h"
#include "common/GameCodes.h"
#include "world/WorldFiles.h"
#include "world/WorldFilesSave.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// The save is stopped where it meets the system: this program's rename()
// and unlink() stand before the C library's. Once armed, they count the
// save's renames of its temporary files and kill the process before rename
// number killAt, or, when killAt is the number of files, after the last,
// as the save removes its journal.
bool armed = false;
std::size_t killAt = 0;
std::size_t renamed = 0;

bool endsWith(const char* text, const char* end) {
    const std::size_t size = std::strlen(text);
    const std::size_t endSize = std::strlen(end);
    return size >= endSize && std::strcmp(text + size - endSize, end) == 0;
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept {
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    if (armed && endsWith(from, ".ostravel-new") && renamed++ == killAt) {
        kill(getpid(), SIGKILL);
    }
    return real(from, to);
}

extern "C" int unlink(const char* path) noexcept {
    static const auto real = next<int (*)(const char*)>("unlink");
    if (armed && renamed == killAt && endsWith(path, WorldFilesSave::journalName)) {
        kill(getpid(), SIGKILL);
    }
    return real(path);
}

namespace {

// The old world: every file in a layout the editor never writes, so each
// file tells whether it was replaced.
std::vector<std::string> writeOldWorld(const std::string& world) {
    std::vector<std::string> old;
    for (const WorldFile& file : worldfiles::levelFiles()) {
        std::string text = file.level == LevelFile::Map    ? uniformMap(0) + "\n"
                           : file.level == LevelFile::Data ? "0  0  8\n"
                                                           : "480  300  Hello\n";
        if (file.level == LevelFile::Data && (file.column != 0 || file.row != 0)) {
            text = "0  0  0\n";
        }
        writeTextFile(world + "/" + file.name, text);
        old.push_back(text);
    }
    return old;
}

}  // namespace

TEST(InterruptedSaveTest, AKillAtAnyRenameIsFoundAndTidiedAtTheNextStart) {
    TempDir dir;
    ConsoleCapture capture;
    writeAllBitmaps();
    const std::string world = dir.path() + "/world";
    const std::vector<WorldFile> files = worldfiles::levelFiles();
    for (killAt = 0; killAt <= files.size(); ++killAt) {
        SCOPED_TRACE("killed before rename " + std::to_string(killAt));
        fs::remove_all(world);
        fs::create_directory(world);
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().extension() == ".bmp") {
                fs::copy_file(entry.path(), world + "/" + entry.path().filename().string());
            }
        }
        const std::vector<std::string> old = writeOldWorld(world);

        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            WorldEditor editor(world, dir.path());
            for (int direction : {RIGHT, RIGHT, DOWN, LEFT, LEFT, UP}) {
                editor.changeCount(WorldEditor::Count::BadGuys, 1);
                editor.goTo(direction);
            }
            armed = true;
            editor.save();
            _exit(0);  // never reached: the save is killed
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Each file whole: the new one up to the kill, the old one after.
        for (std::size_t k = 0; k < files.size(); ++k) {
            const std::string now = bytesOf(world + "/" + files[k].name);
            if (k < killAt) {
                EXPECT_NE(now, old[k]) << files[k].name;
            } else {
                EXPECT_EQ(now, old[k]) << files[k].name;
            }
        }

        // The next start removes the leftovers and says what happened.
        {
            EditorApp editor(world, dir.path(), OSTRAVEL_EDITOR_FONT);
            ASSERT_TRUE(editor.ready());
            ASSERT_TRUE(editor.frame());
            const std::string said = editor.message();
            if (killAt == 0) {
                EXPECT_NE(said.find("cut short before it replaced any file"), std::string::npos)
                    << said;
                EXPECT_NE(said.find("no area is mixed"), std::string::npos) << said;
            } else if (killAt == files.size()) {
                EXPECT_NE(said.find("Every file was replaced: no area is mixed."),
                          std::string::npos)
                    << said;
            } else {
                EXPECT_NE(said.find("cut short after replacing " + std::to_string(killAt) +
                                    " of 18 files"),
                          std::string::npos)
                    << said;
                const auto areaOf = [](const WorldFile& f) {
                    return "(" + std::to_string(f.column) + "," + std::to_string(f.row) + ")";
                };
                const std::size_t fresh = said.find("new files in ");
                const std::size_t stale = said.find(", old ones in ");
                ASSERT_NE(fresh, std::string::npos) << said;
                ASSERT_NE(stale, std::string::npos) << said;
                EXPECT_NE(said.substr(fresh, stale - fresh).find(areaOf(files[killAt - 1])),
                          std::string::npos)
                    << said;
                EXPECT_NE(said.substr(stale).find(areaOf(files[killAt])), std::string::npos)
                    << said;
            }
        }
        for (const auto& entry : fs::directory_iterator(world)) {
            EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        }
    }
}
