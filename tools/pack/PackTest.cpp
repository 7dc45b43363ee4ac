// The desktop's packs: what the writer makes (the same bytes for the same
// world, never over an existing file), what the reader unpacks and refuses
// (through libzip, the pack untouched, nothing written for a refused one),
// and the private directories a pack is played from (locked while in use,
// swept once left behind).

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "PackReader.h"
#include "PackWriter.h"
#include "PrivateWorldDir.h"
#include "TestSupport.h"
#include "world/WorldFiles.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every required file of a world, each holding its own name, and one sound.
void writeWorld(const fs::path& folder) {
    fs::create_directories(folder);
    for (const WorldFile& file : worldfiles::all()) {
        // An optional file other than theme.wav is left out, so a test can say exactly what the
        // folder holds: the required files and that one sound.
        if (file.required || file.name == "theme.wav") {
            writeFile(folder / file.name, "bytes of " + file.name + "\n");
        }
    }
}

// Every name in a folder.
std::vector<std::string> listing(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A zip written by libzip with the given names, each holding its name.
void writeZip(const fs::path& path, const std::vector<std::string>& names) {
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    // zip_source_buffer keeps a pointer to these bytes and libzip reads them in zip_close, so the
    // strings must stay in place until then. Each one serves as both name and content.
    std::vector<std::string> contents(names.begin(), names.end());
    for (const std::string& content : contents) {
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(zip, content.c_str(), source, 0), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::vector<std::string> worldNames() {
    std::vector<std::string> names;
    for (const WorldFile& file : worldfiles::all()) {
        if (file.required) {
            names.push_back(file.name);
        }
    }
    return names;
}

// Gives each test a fresh directory and points the cache into it, so a PrivateWorldDir makes,
// locks and sweeps directories there and not in the user's real cache.
class PackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::make_unique<TempDir>();
        setenv("XDG_CACHE_HOME", (fs::path(dir->path()) / "cache").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        dir.reset();
    }
    fs::path here() const { return dir->path(); }

    std::unique_ptr<TempDir> dir;
};

}  // namespace

TEST_F(PackTest, TheSameWorldAlwaysGivesTheSameBytesBesideItsFolderNeverOverAFile) {
    writeWorld(here() / "mine");
    // A relative name is resolved against the current directory, so the test needs its own
    // directory to be the current one. The second writer gets the absolute path of the same
    // folder.
    PackWriter first("mine");
    ASSERT_TRUE(first.write()) << first.error();
    EXPECT_EQ(first.written(), (fs::canonical(here()) / "mine.ostravel").string());
    const std::string bytes = readFile(here() / "mine.ostravel");

    // Other file times and another time zone change nothing.
    fs::last_write_time(here() / "mine" / "tile.bmp",
                        fs::file_time_type::clock::now() - std::chrono::hours(1000));
    setenv("TZ", "Pacific/Kiritimati", 1);
    tzset();
    PackWriter second(here() / "mine");
    const bool written = second.write();
    // The zone goes back before the assertion, which could otherwise leave the test early with TZ
    // still set for the tests that follow.
    unsetenv("TZ");
    tzset();
    ASSERT_TRUE(written) << second.error();
    EXPECT_EQ(second.written(), (fs::canonical(here()) / "mine-2.ostravel").string());
    // A plain comparison keeps a failure from printing two binary packs.
    EXPECT_TRUE(readFile(here() / "mine-2.ostravel") == bytes);
    EXPECT_TRUE(readFile(here() / "mine.ostravel") == bytes);

    // A file of the next name, whatever it is, is left alone too.
    writeFile(here() / "mine-3.ostravel", "someone else's");
    PackWriter third(here() / "mine");
    ASSERT_TRUE(third.write()) << third.error();
    EXPECT_EQ(fs::path(third.written()).filename(), "mine-4.ostravel");
    EXPECT_EQ(readFile(here() / "mine-3.ostravel"), "someone else's");
    // No temporary file is left.
    EXPECT_EQ(listing(here()),
              (std::vector<std::string>{"mine", "mine-2.ostravel", "mine-3.ostravel",
                                        "mine-4.ostravel", "mine.ostravel"}));
}

TEST_F(PackTest, APackHoldsTheWorldsFilesInTheListsOrderWithOneTimeAndMode) {
    writeWorld(here() / "mine");
    writeFile(here() / "mine" / "notes.txt", "not the world's");
    PackWriter pack("mine");
    ASSERT_TRUE(pack.write()) << pack.error();

    int error = 0;
    // ZIP_CHECKCONS makes libzip compare the local headers with the central directory, so a pack
    // whose two records of an entry disagree fails to open.
    zip_t* zip = zip_open(pack.written().c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    ASSERT_NE(zip, nullptr) << error;
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat), 0);
        names.push_back(stat.name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        zip_file_get_external_attributes(zip, static_cast<zip_uint64_t>(i), 0, &system,
                                         &attributes);
        EXPECT_EQ(system, ZIP_OPSYS_UNIX);
        // The Unix mode sits in the upper 16 bits: 0100000 marks a regular file and 0644 gives its
        // permissions.
        EXPECT_EQ(attributes >> 16, 0100644u) << stat.name;
        EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
        // Noon on 1 January 2000, in local time as zip keeps it.
        std::tm when{};
        // libzip turned the stored local time into a time_t and localtime_r undoes that, so the
        // zone cancels out. tm_year counts from 1900 and tm_mon from 0, hence 100 and 0 for
        // January 2000.
        localtime_r(&stat.mtime, &when);
        EXPECT_EQ(std::vector<int>({when.tm_year, when.tm_mon, when.tm_mday, when.tm_hour,
                                    when.tm_min, when.tm_sec}),
                  std::vector<int>({100, 0, 1, 12, 0, 0}))
            << stat.name;
    }
    zip_discard(zip);
    std::vector<std::string> expected = worldNames();
    // The pack follows the order of the list, so this holds as long as theme.wav comes after the
    // required files there.
    expected.push_back("theme.wav");
    EXPECT_EQ(names, expected);
}

TEST_F(PackTest, AWorldThatCouldNotBeOpenedAsAPackIsNotWritten) {
    writeWorld(here() / "mine");
    // With a required file gone, write() fails before it makes its temporary file, so the listing
    // below shows the folder alone.
    fs::remove(here() / "mine" / "player.bmp");
    PackWriter pack("mine");
    EXPECT_FALSE(pack.write());
    EXPECT_EQ(pack.error(), "the world's file player.bmp is missing; the game needs it to start");
    EXPECT_EQ(listing(here()), std::vector<std::string>{"mine"});
}

TEST_F(PackTest, AnUnpackedPackHoldsTheWorldByteForByteAndThePackIsUntouched) {
    writeWorld(here() / "mine");
    PackWriter pack("mine");
    ASSERT_TRUE(pack.write()) << pack.error();
    const std::string packed = readFile(pack.written());
    // The stamp is compared as well as the bytes, since a pack rewritten with the same contents
    // would pass on bytes alone.
    const auto stamp = fs::last_write_time(pack.written());

    fs::create_directory(here() / "out");
    const int into = open((here() / "out").c_str(), O_RDONLY | O_DIRECTORY);
    PackReader reader(pack.written());
    // The result is kept so that the descriptor is closed before an assertion can leave the test.
    const bool unpacked = reader.unpack(into, 0600);
    close(into);
    ASSERT_TRUE(unpacked) << reader.problem();
    EXPECT_EQ(reader.ignored(), "");
    EXPECT_EQ(listing(here() / "out"), listing(here() / "mine"));
    for (const std::string& name : listing(here() / "mine")) {
        EXPECT_EQ(readFile(here() / "out" / name), readFile(here() / "mine" / name)) << name;
        EXPECT_EQ(fs::status(here() / "out" / name).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
    EXPECT_TRUE(readFile(pack.written()) == packed);
    EXPECT_EQ(fs::last_write_time(pack.written()), stamp);
}

TEST_F(PackTest, ARefusedPackWritesNothingAndAnUnreadableOneSaysWhy) {
    std::vector<std::string> names = worldNames();
    // The required files are all there, so the climbing name is what is left to refuse. It comes
    // last: a reader that wrote entries as it met them would have filled the directory by then.
    names.push_back("../escaped");
    writeZip(here() / "bad.ostravel", names);
    writeFile(here() / "text.ostravel", "not a zip at all\n");
    // No process has the FIFO open for writing, so a plain blocking open for reading would hang
    // the test.
    mkfifo((here() / "pipe.ostravel").c_str(), 0600);
    struct Case {
        const char* pack;
        const char* problem;
    };
    const Case cases[] = {
        {"bad.ostravel",
         "refused: \"../escaped\": \"..\" in the name climbs out of the world's folder"},
        {"text.ostravel", "refused: not a zip archive, or cut short"},
        {"pipe.ostravel", "cannot be read: a named pipe (FIFO), not a regular file"},
        {"none.ostravel", "cannot be read: no such file"},
    };
    fs::create_directory(here() / "out");
    for (const Case& c : cases) {
        const int into = open((here() / "out").c_str(), O_RDONLY | O_DIRECTORY);
        PackReader reader((here() / c.pack).string());
        EXPECT_FALSE(reader.unpack(into, 0600)) << c.pack;
        close(into);
        EXPECT_EQ(reader.problem(), c.problem) << c.pack;
        EXPECT_TRUE(fs::is_empty(here() / "out")) << c.pack;
    }
    EXPECT_FALSE(fs::exists(here().parent_path() / "escaped"));
}

TEST_F(PackTest, APrivateDirectoryIsTheUsersOwnAndGoneWhenDone) {
    std::string path;
    {
        // The inner block ends the object's life, so the check after it sees what the destructor
        // did.
        PrivateWorldDir place;
        ASSERT_TRUE(place.ready()) << place.error();
        path = place.path();
        EXPECT_EQ(fs::path(path).parent_path(), here() / "cache" / "ostravel");
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        ASSERT_EQ(stat((here() / "cache" / "ostravel").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u);
        writeFile(fs::path(path) / "tile.bmp", "x");
        // Locked while in use.
        const int other = open(path.c_str(), O_RDONLY | O_DIRECTORY);
        // An flock belongs to an open file description, not to the process. Opening the directory
        // again makes a second one, so the two conflict even inside one program.
        EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
        close(other);
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(PackTest, ASweepTakesWhatWasLeftBehindAndNeverADirectoryInUse) {
    const fs::path root = here() / "cache" / "ostravel";
    fs::create_directories(root / "pack-leftover");
    writeFile(root / "pack-leftover" / "level00.map", "x");
    fs::create_directories(root / "pack-inuse");
    // The name does not start with pack-, so a sweep passes it by although nothing holds a lock on
    // it.
    fs::create_directories(root / "not-ours");
    // A game that still runs holds its directory's lock.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The child opens the directory itself, so the lock sits on a descriptor the parent does not
    // share, and it ends with the child.
    const pid_t holder = fork();
    if (holder == 0) {
        const int fd = open((root / "pack-inuse").c_str(), O_RDONLY | O_DIRECTORY);
        flock(fd, LOCK_EX);
        (void)write(ready[1], "x", 1);
        pause();
        _exit(0);
    }
    char byte = 0;
    // Blocks until the child has written its byte, which it does after taking the lock. Without
    // this wait the sweep could run first and take pack-inuse.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);

    PrivateWorldDir place;
    ASSERT_TRUE(place.ready()) << place.error();
    EXPECT_FALSE(fs::exists(root / "pack-leftover"));
    EXPECT_TRUE(fs::exists(root / "pack-inuse"));
    EXPECT_TRUE(fs::exists(root / "not-ours"));
    EXPECT_TRUE(fs::exists(place.path()));

    kill(holder, SIGKILL);
    // Waiting for the child's end makes sure that its descriptors are closed, and the lock with
    // them, before the next sweep.
    waitpid(holder, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    // The count is 1 because pack-inuse has lost its lock, while the directory of place is still
    // locked by this program and not-ours lacks the prefix.
    EXPECT_EQ(PrivateWorldDir::sweep(), 1);
    EXPECT_FALSE(fs::exists(root / "pack-inuse"));
    // The one still in use here is not taken either.
    EXPECT_TRUE(fs::exists(place.path()));
}
