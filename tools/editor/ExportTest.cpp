// Ctrl+E in the editor: the world saved, then written as a pack beside its
// folder, never over a file, with the verdict said, whatever it is.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "EditorApp.h"
#include "PackReader.h"
#include "TestSupport.h"
#include "world/LevelFiles.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

class ExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        writeAllBitmaps();
        shipped = dir.path();
        world = dir.path() + "/mine";
    }
    void TearDown() override {
        app.reset();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
    }
    void open() {
        app = std::make_unique<EditorApp>(world, shipped, OSTRAVEL_EDITOR_FONT);
        ASSERT_TRUE(app->ready()) << app->error();
        ASSERT_TRUE(app->frame());
        capture.take();
    }
    void press(SDLKey key, int modifiers = KMOD_NONE) {
        pressKey(key, modifiers);
        ASSERT_TRUE(app->frame());
    }
    std::string pack(const std::string& name) const { return dir.path() + "/" + name; }

    TempDir dir;
    ConsoleCapture capture;
    std::string shipped;
    std::string world;
    std::unique_ptr<EditorApp> app;
};

// The files a pack unpacks to, and their bytes.
std::map<std::string, std::string> unpacked(const std::string& pack, const std::string& into) {
    fs::create_directory(into);
    const int fd = ::open(into.c_str(), O_RDONLY | O_DIRECTORY);
    PackReader reader(pack);
    const bool done = reader.unpack(fd, 0600);
    close(fd);
    EXPECT_TRUE(done) << reader.problem();
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(into)) {
        files[entry.path().filename().string()] = bytesOf(entry.path().string());
    }
    return files;
}

std::map<std::string, std::string> filesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files[entry.path().filename().string()] = bytesOf(entry.path().string());
    }
    return files;
}

}  // namespace

TEST_F(ExportTest, SavesFirstThenWritesThePackBesideTheFolderAndNamesIt) {
    fs::copy(OSTRAVEL_DATA_DIR, world);
    open();
    pressKey(SDLK_b, KMOD_LSHIFT);  // an unsaved edit: one more bad guy
    press(SDLK_e, KMOD_LCTRL);
    EXPECT_FALSE(app->editor().unsaved());
    const std::string expected = (fs::canonical(dir.path()) / "mine.ostravel").string();
    EXPECT_EQ(app->message(),
              "Saved and exported to " + expected + ". Verdict: " + EditorApp::playable);
    EXPECT_EQ(capture.take(),
              "exported: " + expected + " (verdict: " + EditorApp::playable + ")\n");
    // The pack holds the world as saved, edit included.
    const auto files = unpacked(pack("mine.ostravel"), dir.path() + "/out");
    EXPECT_EQ(files, filesIn(world));
    EXPECT_EQ(files.size(), 45u);

    // The next export never replaces it, and the same world gives the same
    // bytes.
    press(SDLK_e, KMOD_LCTRL);
    EXPECT_EQ(app->message(), "Saved and exported to " +
                                  (fs::canonical(dir.path()) / "mine-2.ostravel").string() +
                                  ". Verdict: " + EditorApp::playable);
    EXPECT_TRUE(bytesOf(pack("mine-2.ostravel")) == bytesOf(pack("mine.ostravel")));

    // The note stays until the next key.
    press(SDLK_RIGHT);
    EXPECT_EQ(app->message().find("Saved and exported"), std::string::npos) << app->message();
}

TEST_F(ExportTest, AWorldThatIsNotPlayableIsExportedAndTheMessageSaysSo) {
    fs::copy(OSTRAVEL_DATA_DIR, world);
    // No slots for the starting items.
    writeTextFile(world + "/level00.dat", "0 0 0\n");
    open();
    press(SDLK_e, KMOD_LCTRL);
    const std::string verdict = app->status();
    EXPECT_NE(verdict, EditorApp::playable);
    const std::string expected = (fs::canonical(dir.path()) / "mine.ostravel").string();
    EXPECT_EQ(app->message(), "Saved and exported to " + expected + ". Verdict: " + verdict);
    EXPECT_NE(capture.take().find("exported: " + expected + " (verdict: " + verdict + ")\n"),
              std::string::npos);
    EXPECT_EQ(unpacked(pack("mine.ostravel"), dir.path() + "/out"), filesIn(world));
}

TEST_F(ExportTest, NothingIsExportedUntilTheWorldIsSavedInFull) {
    fs::copy(OSTRAVEL_DATA_DIR, world);
    // Read only in part: the first save leaves it as it is.
    writeTextFile(world + "/level10.map", bytesOf(world + "/level10.map") + " 7\n");
    {
        ErrorCapture errors;
        open();
        EXPECT_NE(errors.text().find("level10.map: holds more than 260 numbers"),
                  std::string::npos);
    }
    press(SDLK_e, KMOD_LCTRL);
    EXPECT_FALSE(fs::exists(pack("mine.ostravel")));
    const std::string message = app->message();
    EXPECT_NE(message.find("Ctrl+S again replaces them."), std::string::npos) << message;
    EXPECT_NE(message.find(" Not exported until the world is saved in full."), std::string::npos)
        << message;
    // Asked twice, it saves in full and exports.
    press(SDLK_e, KMOD_LCTRL);
    EXPECT_TRUE(fs::exists(pack("mine.ostravel"))) << app->message();
}

TEST_F(ExportTest, AFileThatCannotBeReadIsNotExportedAndTheMessageSaysWhy) {
    fs::copy(OSTRAVEL_DATA_DIR, world);
    // A named pipe in place of the theme: saving leaves a sound there
    // alone, and a pack could only wait on it.
    fs::remove(world + "/theme.wav");
    ASSERT_EQ(mkfifo((world + "/theme.wav").c_str(), 0600), 0);
    open();
    {
        ErrorCapture errors;
        press(SDLK_e, KMOD_LCTRL);
        EXPECT_EQ(errors.text(),
                  "ostravel-editor: not exported: theme.wav: a named pipe (FIFO), not a regular "
                  "file\n");
    }
    EXPECT_EQ(app->message(),
              "Saved, but not exported: theme.wav: a named pipe (FIFO), not a regular file.");
    EXPECT_FALSE(fs::exists(pack("mine.ostravel")));
    // Nor is a temporary file left.
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }
}
