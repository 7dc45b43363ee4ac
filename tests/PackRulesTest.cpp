// The pack rules on the entries a zip library hands over: which names and
// kinds of entry are refused and in which words, where the world sits, what
// is ignored, and the count of bytes while inflating that no lying header
// gets past.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/PackCount.h"
#include "world/PackRules.h"
#include "world/WorldFiles.h"

namespace {

// Zip attributes carry the Unix mode in their upper 16 bits and the MS-DOS attributes in the lower
// ones, hence the shift. 0100644 is a regular file and 0040755 a directory. The u suffix keeps the
// shift unsigned: 0x81A4 << 16 sets the top bit.
constexpr std::uint32_t plainFile = 0100644u << 16;
constexpr std::uint32_t folder = 0040755u << 16;

// An entry that passes the rules, for a test to spoil in one field. The CRC is an arbitrary
// number: no data stands behind it, and the PackCount tests hand it back to end() as the computed
// one.
PackEntry file(const std::string& name, std::uint64_t size = 10) {
    return {name, plainFile, 0, packrules::deflated, size, 0x1234};
}

// Every file of a world, at the root or under prefix.
std::vector<PackEntry> world(const std::string& prefix = "") {
    // The order is that of worldfiles::all(), and tests pick entries by index: 0 is level00.map, 3
    // is level01.map and 18 is tile.bmp. Reordering that list changes the names the refusals
    // expect.
    std::vector<PackEntry> entries;
    for (const WorldFile& each : worldfiles::all()) {
        entries.push_back(file(prefix + each.name));
    }
    return entries;
}

// Takes the list by value, so the caller's own stays as it was. The extra entry goes last, behind
// the complete world.
std::vector<PackEntry> with(std::vector<PackEntry> entries, const PackEntry& extra) {
    entries.push_back(extra);
    return entries;
}

// Keeps the plan's order, so comparing with worldNames() checks the order of the files as well as
// their names.
std::vector<std::string> names(const PackPlan& plan) {
    std::vector<std::string> list;
    for (const PackFile& each : plan.files) {
        list.push_back(each.name);
    }
    return list;
}

std::vector<std::string> worldNames() {
    std::vector<std::string> list;
    for (const WorldFile& each : worldfiles::all()) {
        list.push_back(each.name);
    }
    return list;
}

}  // namespace

TEST(PackRulesTest, AWholeWorldAtTheRootIsUnpackedUnderItsOwnNames) {
    const PackPlan plan = packrules::plan(world());
    EXPECT_FALSE(plan.refusal.refused()) << plan.refusal.text();
    EXPECT_EQ(plan.folder, "");
    EXPECT_EQ(names(plan), worldNames());
    EXPECT_TRUE(plan.ignored.empty());
    EXPECT_EQ(plan.ignoredText(), "");
}

TEST(PackRulesTest, EveryRefusalNamesTheEntryAndTheReason) {
    PackEntry link = file("level00.npc");
    // 0120777 is the Unix mode of a symbolic link; 0020644 below is a character device and 0010644
    // a named pipe.
    link.attributes = 0120777u << 16;
    PackEntry device = file("tile.bmp");
    device.attributes = 0020644u << 16;
    PackEntry pipe = file("notes");
    pipe.attributes = 0010644u << 16;
    PackEntry encrypted = file("level00.map");
    // Bit 0 of a zip entry's flags marks it as encrypted.
    encrypted.flags = 1;
    PackEntry bzip2 = file("theme.wav");
    // 12 is the zip format's number for bzip2.
    bzip2.method = 12;
    PackEntry folderLikeAFile = file("level10.dat/");
    folderLikeAFile.attributes = folder;
    // A folder by its MS-DOS attribute alone, as Windows archivers mark one.
    std::vector<PackEntry> dosFolder = world();
    // Replaces the whole value, so the Unix half is zero and the name has no trailing slash: the
    // 0x10 bit is all that tells of a folder.
    dosFolder[18].attributes = 0x10;
    std::vector<PackEntry> twice = world();
    twice.push_back(twice[3]);
    std::vector<PackEntry> caseTwin = world();
    // Here the exact name is gone from the pack, while bothCases below holds both spellings. Both
    // are refused, so a variant in case does not stand in for the missing file either.
    caseTwin[0].name = "Level00.MAP";
    std::vector<PackEntry> bothCases = with(world(), file("LEVEL00.map"));
    std::vector<PackEntry> tooBig = world();
    tooBig[20].size = packrules::maxFileBytes + 1;
    std::vector<PackEntry> justFits = world();
    justFits[20].size = packrules::maxFileBytes;
    std::vector<PackEntry> tooMuch = world();
    // Each of the four is exactly at the bound for one file, so the sum alone can refuse them.
    // Entries 0 to 17 declare 10 bytes each: 180 + 4 * 67108864 = 268435636, which is 180 over the
    // bound for a pack. The total crosses it at entry 21, the one the refusal names.
    for (int k : {18, 19, 20, 21}) {
        tooMuch[static_cast<std::size_t>(k)].size = packrules::maxFileBytes;
    }
    std::vector<PackEntry> manyEntries = world();
    // Runs until the list holds one entry more than allowed, 1001. The size grows with each push,
    // so the names made from it differ and no duplicate is refused first.
    while (manyEntries.size() <= packrules::maxEntries) {
        manyEntries.push_back(file("extra/" + std::to_string(manyEntries.size())));
    }
    std::vector<PackEntry> lastThatFits = manyEntries;
    // Back to exactly 1000 entries, the last count accepted.
    lastThatFits.pop_back();
    const std::string longName(256, 'a');

    struct Case {
        const char* what;
        std::vector<PackEntry> entries;
        std::string refusal;  // "" for a pack that is unpacked
    };
    // The rows that add one bad entry put it behind a complete world, so a missing file cannot be
    // the reason. The encrypted level00.map and the device tile.bmp repeat names the world already
    // has; their expected texts show that these faults are reported ahead of the duplicate.
    // Control characters come out in caret form: 0x1b as ^[, 0x07 as ^G, zero as ^@. The NUL row
    // gives its length, 13 (11 characters, the NUL and the x), since a plain C string would end at
    // the NUL.
    const std::vector<Case> cases = {
        {"climbs out", with(world(), file("../level00.map")),
         "\"../level00.map\": \"..\" in the name climbs out of the world's folder"},
        {"climbs out further in", with(world(), file("mine/../../x")),
         "\"mine/../../x\": \"..\" in the name climbs out of the world's folder"},
        {"absolute", with(world(), file("/etc/passwd")),
         "\"/etc/passwd\": an absolute name: it points outside the world's folder"},
        {"drive letter", with(world(), file("C:level00.map")),
         "\"C:level00.map\": a drive letter: it points outside the world's folder"},
        {"backslash", with(world(), file("mine\\level00.map")),
         "\"mine\\level00.map\": a backslash in the name (zip names are separated by /)"},
        {"empty part", with(world(), file("mine//level00.map")),
         "\"mine//level00.map\": an empty or \".\" part in the name"},
        {"dot part", with(world(), file("./level00.map")),
         "\"./level00.map\": an empty or \".\" part in the name"},
        {"control character", with(world(), file("read\x1b]0;me\x07")),
         "\"read^[]0;me^G\": a control character in the name"},
        {"NUL", with(world(), file(std::string("level00.map\0x", 13))),
         "\"level00.map^@x\": a control character in the name"},
        {"long name", with(world(), file(longName)),
         "\"" + longName + "\": a name of 256 bytes; names hold at most 255"},
        {"255 bytes fit", with(world(), file(std::string(255, 'a'))), ""},
        {"symbolic link", with(world(), link),
         "\"level00.npc\": a symbolic link, not a plain file or folder"},
        {"device", with(world(), device),
         "\"tile.bmp\": a device, a pipe or a socket, not a plain file or folder"},
        {"pipe, ignored or not", with(world(), pipe),
         "\"notes\": a device, a pipe or a socket, not a plain file or folder"},
        {"encrypted", with(world(), encrypted), "\"level00.map\": encrypted"},
        {"method", with(world(), bzip2),
         "\"theme.wav\": compressed with method 12; only stored (0) and deflate (8) are read"},
        {"same name twice", twice, "\"level01.map\": the same name twice"},
        {"case", caseTwin,
         "\"Level00.MAP\": the world's file level00.map but for case (on a disk that ignores "
         "case it would be that file)"},
        {"both cases", bothCases,
         "\"LEVEL00.map\": the world's file level00.map but for case (on a disk that ignores "
         "case it would be that file)"},
        {"folder named like a file", with(world(), folderLikeAFile),
         "\"level10.dat/\": a folder named like the world's file level10.dat"},
        {"folder by MS-DOS attribute", dosFolder,
         "\"tile.bmp\": a folder named like the world's file tile.bmp"},
        {"one file too big", tooBig,
         "\"" + tooBig[20].name +
             "\": declares 67108865 bytes uncompressed; one file holds at most 64 MB (67108864 "
             "bytes)"},
        {"one file at the bound", justFits, ""},
        {"all too big", tooMuch,
         "\"" + tooMuch[21].name + "\": takes the entries' declared sizes to " +
             std::to_string(18 * 10 + 4 * packrules::maxFileBytes) +
             " bytes uncompressed; a pack holds at most 256 MB (268435456 bytes)"},
        {"too many entries", manyEntries, "holds 1001 entries; a pack holds at most 1000"},
        {"1000 entries", lastThatFits, ""},
    };
    for (const Case& c : cases) {
        const PackPlan plan = packrules::plan(c.entries);
        // Comparing the text covers both outcomes, as a plan without a refusal has an empty one.
        EXPECT_EQ(plan.refusal.text(), c.refusal) << c.what;
    }
}

// The one top folder holding the world is found from the entries and stripped from the names. What
// is left over does not refuse the pack but is listed in pack order. mine/extra/level00.map is
// among it although its last part is a world file's name, because it lies one folder too deep.
TEST(PackRulesTest, AFolderCompressedByAFileManagerIsTakenWithItsStraysNamed) {
    std::vector<PackEntry> entries;
    PackEntry top = file("mine/", 0);
    top.attributes = folder;
    entries.push_back(top);
    for (const PackEntry& each : world("mine/")) {
        entries.push_back(each);
    }
    entries.push_back(file("mine/readme.txt"));
    entries.push_back(file("mine/extra/level00.map"));
    entries.push_back(file("__MACOSX/mine/._level00.map"));
    entries.push_back(file("Thumbs.db"));
    const PackPlan plan = packrules::plan(entries);
    EXPECT_FALSE(plan.refusal.refused()) << plan.refusal.text();
    EXPECT_EQ(plan.folder, "mine/");
    EXPECT_EQ(names(plan), worldNames());
    // Entry numbers count the entries as handed over, folders included: mine/ itself is number 0,
    // so the first file is number 1.
    EXPECT_EQ(plan.files.front().entry, 1u);
    EXPECT_EQ(plan.ignoredText(),
              "ignored, not among the world's files: \"mine/readme.txt\", "
              "\"mine/extra/level00.map\", \"__MACOSX/mine/._level00.map\", \"Thumbs.db\"");
}

// World files at the root settle the place, so old/level00.map is a stray here and not a second
// world. Between two folders there is no such precedence, as the next test shows.
TEST(PackRulesTest, AWorldAtTheRootLeavesFoldersAlone) {
    const PackPlan plan = packrules::plan(with(world(), file("old/level00.map")));
    EXPECT_FALSE(plan.refusal.refused());
    EXPECT_EQ(plan.folder, "");
    EXPECT_EQ(plan.ignored, std::vector<std::string>{"old/level00.map"});
}

// The folder a/ holds a complete world by itself, yet one world file in b/ is enough to refuse the
// pack: no folder is chosen by being the fuller one.
TEST(PackRulesTest, AWorldSplitOverTwoFoldersIsRefused) {
    std::vector<PackEntry> entries = world("a/");
    entries.push_back(file("b/tile.bmp"));
    EXPECT_EQ(packrules::plan(entries).refusal.text(),
              "the world's files sit in more than one folder: \"a/\", \"b/\"");
}

TEST(PackRulesTest, AMissingFileTheGameNeedsToStartIsRefusedAndTheOptionalOnesAreNot) {
    // The sounds and the NPC files are optional: a world plays silently,
    // and an area without people reads no NPC file.
    std::vector<PackEntry> least;
    for (const WorldFile& each : worldfiles::all()) {
        if (worldfiles::expected(each, 0)) {
            least.push_back(file(each.name));
        }
    }
    EXPECT_FALSE(packrules::plan(least).refusal.refused());
    // Proves that the filter really left the optional files out. If it had let everything through,
    // the check above would pass without testing anything.
    EXPECT_EQ(least.size(), 24u);  // the map and data files, the twelve bitmaps

    // Two files are missing at first, then one, to cover the plural and the singular wording.
    std::vector<PackEntry> noTiles;
    for (const PackEntry& each : world()) {
        if (each.name != "tile.bmp" && each.name != "level21.dat") {
            noTiles.push_back(each);
        }
    }
    EXPECT_EQ(packrules::plan(noTiles).refusal.text(),
              "the world's files level21.dat, tile.bmp are missing; the game needs them to "
              "start");
    // The file returns at the end of the list and is still found: its position in the pack does
    // not matter.
    noTiles.push_back(file("level21.dat"));
    EXPECT_EQ(packrules::plan(noTiles).refusal.text(),
              "the world's file tile.bmp is missing; the game needs it to start");
    // With no world file at all the refusal does not list every missing name but says what a world
    // looks like. An empty pack gets the same words.
    EXPECT_EQ(packrules::plan({file("holiday.jpg")}).refusal.text(),
              "holds none of a world's files (such as level00.map and key.bmp)");
    EXPECT_EQ(packrules::plan({}).refusal.text(),
              "holds none of a world's files (such as level00.map and key.bmp)");
}

TEST(PackRulesTest, PacksAreKnownByTheirExtensionInAnyCase) {
    struct Case {
        const char* path;
        bool pack;
        const char* world;
    };
    // The world's name is the last part of the path without its pack extension, in the case it was
    // written. A pack needs something before the extension, so .ostravel is none and keeps its
    // full name. Just the last extension counts, and a path ending in a slash has an empty last
    // part.
    const Case cases[] = {
        {"mine.ostravel", true, "mine"},
        {"dir/Mine.OSTRAVEL", true, "Mine"},
        {"a.b/mine.zip", true, "mine"},
        {"mine.ZIP", true, "mine"},
        {".ostravel", false, ".ostravel"},
        {"mine", false, "mine"},
        {"zip", false, "zip"},
        {"x.ostravel/", false, ""},
        {"mine.ostravel.txt", false, "mine.ostravel.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packrules::isPackName(c.path), c.pack) << c.path;
        EXPECT_EQ(packrules::worldName(c.path), c.world) << c.path;
    }
}

TEST(PackCountTest, AHeaderDeclaringLessThanTheDataHoldsStopsTheInflatingThere) {
    // A zip bomb: a few bytes declared, gigabytes inflated. The count
    // refuses the first read that goes past the declaration.
    PackEntry bomb = file("tile.bmp", 1000);
    // The calls go begin() for an entry, add() for the bytes of each read, then end() with the CRC
    // of what was read. add() is given a number and no data, so the CRC is the caller's to work
    // out.
    PackCount count;
    count.begin(bomb);
    // Reaching the declared size exactly is allowed; the next byte is the one refused.
    EXPECT_TRUE(count.add(1000));
    EXPECT_FALSE(count.add(1));
    EXPECT_EQ(count.refusal().text(),
              "\"tile.bmp\": inflates to more than the 1000 bytes its header declares");
    // A refusal sticks: later reads fail too, and so does end() although it is given the right
    // CRC.
    EXPECT_FALSE(count.add(65536));
    EXPECT_FALSE(count.end(bomb.crc));
    // 1000 + 1: the refused byte is counted, the 65536 offered after the refusal are not.
    EXPECT_EQ(count.total(), 1001u);
}

TEST(PackCountTest, EachFileAndTheWholeAreBoundedWhateverTheyDeclare) {
    // Declares 2 to the power of 40 bytes, so the declaration cannot be what stops the reading and
    // the bound for one file has to.
    PackEntry huge = file("theme.wav", 1ull << 40);
    PackCount one;
    one.begin(huge);
    EXPECT_TRUE(one.add(packrules::maxFileBytes));
    EXPECT_FALSE(one.add(1));
    EXPECT_EQ(one.refusal().text(),
              "\"theme.wav\": inflates to more than 64 MB, the bound for one file");

    PackCount all;
    // Four files of 64 MB fill the 256 MB of a pack exactly and all pass. The total runs on from
    // one begin() to the next.
    for (int k = 0; k < 4; ++k) {
        PackEntry each = file("f" + std::to_string(k), packrules::maxFileBytes);
        all.begin(each);
        EXPECT_TRUE(all.add(packrules::maxFileBytes));
        EXPECT_TRUE(all.end(each.crc));
    }
    // One byte is well within the 10 declared, so just the bound for the whole pack can refuse it.
    all.begin(file("last", 10));
    EXPECT_FALSE(all.add(1));
    EXPECT_EQ(all.refusal().text(),
              "\"last\": takes the pack past 256 MB uncompressed, the bound for a pack");
}

TEST(PackCountTest, AShortEntryOrABadCrcIsRefusedNeverCutSilently) {
    PackEntry entry = file("level00.map", 100);
    PackCount shortOne;
    shortOne.begin(entry);
    EXPECT_TRUE(shortOne.add(60));
    // Too few bytes show up at end() alone, since until then more reads could follow. The CRC
    // given is the right one, which leaves the length as the reason.
    EXPECT_FALSE(shortOne.end(entry.crc));
    EXPECT_EQ(shortOne.refusal().text(),
              "\"level00.map\": cut short: 60 of the 100 bytes its header declares");

    PackCount damaged;
    damaged.begin(entry);
    EXPECT_TRUE(damaged.add(100));
    // All 100 bytes arrived; flipping one bit of the CRC leaves the mismatch as the sole fault.
    EXPECT_FALSE(damaged.end(entry.crc ^ 1));
    EXPECT_EQ(damaged.refusal().text(),
              "\"level00.map\": its bytes do not match their CRC (damaged)");

    PackCount sound;
    // Two reads of 40 and 60 bytes add up to the declared 100, so the size of the reads does not
    // matter.
    sound.begin(entry);
    EXPECT_TRUE(sound.add(40));
    EXPECT_TRUE(sound.add(60));
    EXPECT_TRUE(sound.end(entry.crc));
    EXPECT_FALSE(sound.refusal().refused());
}
