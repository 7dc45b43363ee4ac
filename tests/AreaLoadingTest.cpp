/*
 * Starts the engine on small level files and compares the console text, the areas built and the
 * place reached in the random sequence with what those files should give. The fixture first writes
 * bitmaps and an empty world; a test then overwrites or removes the files it is about, and must do
 * so before the engine starts, because the areas are built at start-up. Expected console text is
 * put together from shared pieces in area order, and expected bad guy positions come from a second
 * copy of the random sequence. Other tests compare the tools' positions with the engine's, start
 * without level files, and measure how many bytes a start reads.
 */
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "world/BadGuyStarts.h"
#include "world/LevelFiles.h"

using namespace testsupport;

namespace {

// In index order, column first and then row: "10" is column 1, row 0, at index 2.
const char* const areaNames[] = {"00", "01", "10", "11", "20", "21"};

// Index 3 is "11" and gives "setting up areadata 1,1".
std::string areaHeader(int index) {
    const char* name = areaNames[index];
    return std::string("setting up areadata ") + name[0] + "," + name[1] + "\n";
}

// Printed when the area is made, so it follows the messages about the data file and the limits,
// and comes before those about the NPC file.
std::string areaRecord(int index) {
    return std::string("Creating area data:\nFileName: level") + areaNames[index] + ".map\n";
}

const std::string dataFailure = "setAreaData: Failed to read data file.\n";
// Expected once for each person of the area, not once for the file.
const std::string npcFailure = "setAreaData: Failed to read npc data file.\n";
// Asking an area for its map filename prints "Map filename: ..." without a newline. Setting up the
// tiles asks twice, so that text runs into the line after it both times.
const std::string afterAreas =
    "done!\nclipping tiles...done!\n"
    "Setting up tiles...\n"
    "Map filename: level00.mapSetting tiles from file: level00.map\n"
    "Map filename: level00.mapDone!\n";

// The first `count` values of the sequence every run of the game draws.
std::vector<int> firstDraws(int count) {
    // A new sequence starts from its beginning, as the engine's does, so both give the same values
    // without sharing state.
    RandomDraws sequence;
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(sequence.next());
    }
    return draws;
}

// The console of a start-up from readable files that hold no faults.
std::string quietStart() {
    std::string lines;
    for (int index = 0; index < 6; ++index) {
        lines += areaHeader(index) + areaRecord(index);
    }
    return lines + afterAreas;
}

struct Place {
    int x, y;
};

// Where the k-th bad guy built from the sequence stands: y from the first
// draw of its pair, x from the second.
Place badGuyPlace(const std::vector<int>& draws, int k) {
    // Bad guy 0 uses draws 0 and 1, bad guy 1 uses draws 2 and 3. The remainders give x from 0 to
    // 967 and y from 0 to 608. The list must hold at least 2 * k + 2 values.
    return Place{draws[2 * k + 1] % 968, draws[2 * k] % 609};
}

struct StartingItem {
    const char* name;
    int type;
    int x, y;
};

// The test's own copy of the expected items, so a change to the game's list has to be made here
// too. The order counts: item n is expected in slot n.
const StartingItem startingItems[] = {
    {"PISTOL", WEAPON, 275, 75},  {"GRAVEYARD KEY", KEY, 275, 180}, {"MEDKIT", HEALTH, 475, 280},
    {"MEDKIT", HEALTH, 475, 180}, {"MEDKIT", HEALTH, 475, 230},     {"MEDKIT", HEALTH, 425, 380},
    {"MEDKIT", HEALTH, 625, 280}, {"MEDKIT", HEALTH, 625, 180},
};

}  // namespace

class AreaLoadingTest : public GameTest {
  protected:
    // The base set-up runs first. After this the world can be started as it stands, and a test
    // writes only the files that differ.
    void SetUp() override {
        GameTest::SetUp();
        writeAllBitmaps();
        writeEmptyWorld();
    }

    // Besides the place, checks what each new bad guy starts with: visible, full health and the
    // width of its bitmap.
    void expectBadGuyAt(BadGuy& badGuy, Place place) {
        EXPECT_EQ(badGuy.x, place.x);
        EXPECT_EQ(badGuy.y, place.y);
        EXPECT_TRUE(badGuy.visible);
        EXPECT_EQ(badGuy.health, 100);
        EXPECT_EQ(badGuy.getWidth(), art::badGuySize);
    }

    void expectNpc(NPC& npc, int x, int y, const std::string& text) {
        EXPECT_EQ(npc.x, x);
        EXPECT_EQ(npc.y, y);
        EXPECT_EQ(npc.getText(), text);
        EXPECT_TRUE(npc.visible);
        EXPECT_EQ(npc.getWidth(), art::npcSize);
    }
};

TEST_F(AreaLoadingTest, BuildsTheSixAreasInIndexOrderFromTheirFiles) {
    // The counts stand in the order bad guys, NPCs, item slots.
    writeTextFile("level00.dat", "2 1 5\n");
    writeTextFile("level00.npc", "100 200 Hello\n");
    // The first count is kept, the missing ones stay 0, and the failure is still reported.
    writeTextFile("level01.dat", "3\n");
    // Fails at the first word, so none of the numbers after it count.
    writeTextFile("level10.dat", "many 1 2 3\n");
    // A missing data file gives an empty area without a message, unlike one that fails while being
    // read.
    std::remove("level11.dat");
    writeTextFile("level20.dat", "0 2 0\n");
    writeTextFile("level20.npc", "100 200\n");
    // Tabs and blank lines between the numbers are skipped, and text after the third count is
    // ignored: this reads as 0, 2, 0.
    writeTextFile("level21.dat", "\t0\n\n2   0 and more\n");
    writeTextFile("level21.npc", "100 200 Hello there, traveller.\n250 300 Goodbye\n");

    // Five bad guys, two here and three in the next area, take ten draws; the eleventh shows where
    // the sequence stands afterwards.
    const std::vector<int> draws = firstDraws(2 * 5 + 1);
    Engine& e = startEngine();
    EXPECT_FALSE(e.error);
    // The data failure comes before the area's record, because the counts are read before the area
    // is made; the two NPC failures come after it, one for each person.
    EXPECT_EQ(console(), areaHeader(0) + areaRecord(0) +                    //
                             areaHeader(1) + dataFailure + areaRecord(1) +  //
                             areaHeader(2) + dataFailure + areaRecord(2) +  //
                             areaHeader(3) + areaRecord(3) +                //
                             areaHeader(4) + areaRecord(4) + npcFailure + npcFailure +
                             areaHeader(5) + areaRecord(5) + afterAreas);

    for (int index = 0; index < 6; ++index) {
        ASSERT_NE(e.areas[index], nullptr);
        EXPECT_EQ(e.areas[index]->getMapFilename(),
                  std::string("level") + areaNames[index] + ".map");
        // Holds only what the call above printed, since earlier output was already taken by the
        // previous console().
        EXPECT_EQ(console(), std::string("Map filename: level") + areaNames[index] + ".map");
    }

    struct Counts {
        int badGuys, npcs, itemSlots;
    };
    // One row for each area, in index order; the second row is the file "3" and the third the one
    // starting with "many".
    const Counts counts[] = {{2, 1, 5}, {3, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}};
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(areaNames[index]);
        AreaData& area = *e.areas[index];
        EXPECT_EQ(area.getNumBadGuys(), counts[index].badGuys);
        EXPECT_EQ(area.getNumNpcs(), counts[index].npcs);
        EXPECT_EQ(area.getNumItemSlots(), counts[index].itemSlots);
        EXPECT_EQ(area.items->getCapacity(), counts[index].itemSlots);
        EXPECT_EQ(area.badGuys.size(), static_cast<std::size_t>(counts[index].badGuys));
        EXPECT_EQ(area.npcs.size(), static_cast<std::size_t>(counts[index].npcs));
    }

    // Two draws per bad guy, in area order, and no other draws.
    expectBadGuyAt(*e.areas[0]->badGuys[0], badGuyPlace(draws, 0));
    expectBadGuyAt(*e.areas[0]->badGuys[1], badGuyPlace(draws, 1));
    expectBadGuyAt(*e.areas[1]->badGuys[0], badGuyPlace(draws, 2));
    expectBadGuyAt(*e.areas[1]->badGuys[1], badGuyPlace(draws, 3));
    expectBadGuyAt(*e.areas[1]->badGuys[2], badGuyPlace(draws, 4));
    // The next value is the eleventh, so the start-up drew exactly ten.
    EXPECT_EQ(e.draws.next(), draws[10]);

    expectNpc(*e.areas[0]->npcs[0], 100, 200, "Hello");
    // An incomplete record: the position read, no text, for each NPC.
    expectNpc(*e.areas[4]->npcs[0], 100, 200, "");
    expectNpc(*e.areas[4]->npcs[1], 100, 200, "");
    // Each NPC reads the file from its start: the same place, the first word.
    expectNpc(*e.areas[5]->npcs[0], 100, 200, "Hello");
    expectNpc(*e.areas[5]->npcs[1], 100, 200, "Hello");
}

TEST_F(AreaLoadingTest, OddLevelFilesGiveEmptyOrPartialAreas) {
    std::remove("level00.dat");
    makeDirectory("level00.dat");  // opens, but cannot be read
    // Negative counts are well-formed numbers, so no failure is printed for them.
    writeTextFile("level01.dat", "-3 -2 -4\n");
    writeTextFile("level10.dat", "0 1 0\n");  // and no level10.npc
    writeTextFile("level11.dat", "0 1 0\n");
    makeDirectory("level11.npc");
    writeTextFile("level20.dat", "0 1 0\n");
    // The check below expects x to be 0 for -4 and y to be 9 for +9, and 254 of the 300 letters to
    // remain.
    writeTextFile("level20.npc", "-4 +9 " + std::string(300, 'z') + "\n");
    writeTextFile("level21.dat", "1 -1 2\n");
    // The count of -1 leaves nobody to build from this record.
    writeTextFile("level21.npc", "1 1 never read\n");

    // One bad guy in the whole world takes two draws; the third is for the check at the end.
    const std::vector<int> draws = firstDraws(3);
    Engine& e = startEngine();
    EXPECT_FALSE(e.error);
    EXPECT_EQ(console(), areaHeader(0) + dataFailure + areaRecord(0) +     //
                             areaHeader(1) + areaRecord(1) +               //
                             areaHeader(2) + areaRecord(2) +               //
                             areaHeader(3) + areaRecord(3) + npcFailure +  //
                             areaHeader(4) + areaRecord(4) +               //
                             areaHeader(5) + areaRecord(5) + afterAreas);

    // The unreadable data file leaves the first area empty: no slot for the
    // starting items.
    EXPECT_EQ(e.areas[0]->getNumItemSlots(), 0);
    EXPECT_EQ(e.areas[0]->items->getCapacity(), 0);
    // With no slots at all, even slot 0 gives a null pointer and not an empty item.
    EXPECT_EQ(e.areas[0]->items->get(0), nullptr);
    EXPECT_EQ(e.areas[0]->getNumBadGuys(), 0);

    // Negative counts count as none, also in what the area reports.
    AreaData& negative = *e.areas[1];
    EXPECT_EQ(negative.getNumBadGuys(), 0);
    EXPECT_EQ(negative.getNumNpcs(), 0);
    EXPECT_EQ(negative.getNumItemSlots(), 0);
    EXPECT_EQ(negative.items->getCapacity(), 0);
    EXPECT_TRUE(negative.badGuys.empty());
    EXPECT_TRUE(negative.npcs.empty());

    // No NPC file: no message, an NPC at (0, 0) with nothing to say.
    expectNpc(*e.areas[2]->npcs[0], 0, 0, "");
    // An NPC file that opens but cannot be read.
    expectNpc(*e.areas[3]->npcs[0], 0, 0, "");
    // A word too long for the text keeps its first 254 characters.
    expectNpc(*e.areas[4]->npcs[0], 0, 9, std::string(254, 'z'));

    AreaData& mixed = *e.areas[5];
    EXPECT_EQ(mixed.getNumBadGuys(), 1);
    EXPECT_EQ(mixed.getNumNpcs(), 0);
    EXPECT_EQ(mixed.getNumItemSlots(), 2);
    EXPECT_EQ(mixed.items->getCapacity(), 2);
    // The negative counts drew nothing: the one bad guy took the first pair.
    expectBadGuyAt(*mixed.badGuys[0], badGuyPlace(draws, 0));
    EXPECT_EQ(e.draws.next(), draws[2]);
}

TEST_F(AreaLoadingTest, OnlyTheFirstAreaGetsTheStartingItemsAsFarAsTheyFit) {
    // Room for all eight in every other area.
    for (int index = 1; index < 6; ++index) {
        writeTextFile(std::string("level") + areaNames[index] + ".dat", "0 0 9\n");
    }
    // Covers no room, room for some of the eight items, exactly enough, and two slots to spare.
    for (int slots : {0, 3, 5, 8, 10}) {
        SCOPED_TRACE(std::to_string(slots) + " slots");
        writeTextFile("level00.dat", "0 0 " + std::to_string(slots) + "\n");
        // Drops the previous round's game, so the next start reads the rewritten file.
        game.reset();
        Engine& e = startEngine();
        // Items that find no slot are dropped without a word.
        EXPECT_EQ(console(), quietStart());

        const Inventory& items = *e.areas[0]->items;
        // An assertion and not an expectation, because the loop below dereferences each slot.
        ASSERT_EQ(items.getCapacity(), slots);
        for (int slot = 0; slot < slots; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const InventoryItem& item = *items.get(slot);
            // With 10 slots, the last two hold the empty filler; with 3, only the first three
            // items are looked for.
            if (slot < 8) {
                EXPECT_EQ(item.name, startingItems[slot].name);
                EXPECT_EQ(item.type, startingItems[slot].type);
                EXPECT_EQ(item.x, startingItems[slot].x);
                EXPECT_EQ(item.y, startingItems[slot].y);
                EXPECT_TRUE(item.visible);
            } else {
                EXPECT_EQ(item.name, "Empty");
                EXPECT_EQ(item.type, EMPTY);
                EXPECT_FALSE(item.visible);
            }
        }

        // The other areas hold only the empty filler.
        for (int index = 1; index < 6; ++index) {
            const Inventory& other = *e.areas[index]->items;
            ASSERT_EQ(other.getCapacity(), 9);
            for (int slot = 0; slot < 9; ++slot) {
                EXPECT_EQ(other.get(slot)->type, EMPTY) << areaNames[index] << " slot " << slot;
                EXPECT_FALSE(other.get(slot)->visible);
            }
        }
    }
}

TEST_F(AreaLoadingTest, CountsOverTheLimitAreLoweredToIt) {
    // One count far over the limit, one exactly at it and one just above: 10000 passes without a
    // message, 10001 is lowered.
    writeTextFile("level10.dat", "2000000000 10000 10001\n");
    writeTextFile("level10.npc", "5 6 hi\n");
    // The third count cannot be read, but the 20000 before it is kept and then lowered, so this
    // area prints both the failure and the limit message.
    writeTextFile("level21.dat", "0 20000 x\n");  // and no level21.npc

    // The 10000 bad guys that remain take 20000 draws, with one more for the check after them.
    const std::vector<int> draws = firstDraws(2 * 10000 + 1);
    Engine& e = startEngine();
    EXPECT_FALSE(e.error);
    // Within an area, the read failure comes first, then the limit messages in the order bad guy,
    // NPC, item slot, then the area's record.
    EXPECT_EQ(console(),
              areaHeader(0) + areaRecord(0) + areaHeader(1) + areaRecord(1) + areaHeader(2) +
                  "setAreaData: bad guy count 2000000000 is over the limit of 10000; using 10000.\n"
                  "setAreaData: item slot count 10001 is over the limit of 10000; using 10000.\n" +
                  areaRecord(2) + areaHeader(3) + areaRecord(3) + areaHeader(4) + areaRecord(4) +
                  areaHeader(5) + dataFailure +
                  "setAreaData: NPC count 20000 is over the limit of 10000; using 10000.\n" +
                  areaRecord(5) + afterAreas);

    AreaData& crowded = *e.areas[2];
    EXPECT_EQ(crowded.getNumBadGuys(), 10000);
    EXPECT_EQ(crowded.getNumNpcs(), 10000);
    EXPECT_EQ(crowded.getNumItemSlots(), 10000);
    EXPECT_EQ(crowded.items->getCapacity(), 10000);
    ASSERT_EQ(crowded.badGuys.size(), 10000u);
    ASSERT_EQ(crowded.npcs.size(), 10000u);
    for (int k = 0; k < 10000; ++k) {
        const Place place = badGuyPlace(draws, k);
        // Assertions stop at the first bad guy out of place instead of reporting thousands after
        // it.
        ASSERT_EQ(crowded.badGuys[k]->x, place.x) << k;
        ASSERT_EQ(crowded.badGuys[k]->y, place.y) << k;
        ASSERT_GE(place.x, 0);
        ASSERT_LE(place.x, 967);
        ASSERT_GE(place.y, 0);
        ASSERT_LE(place.y, 608);
    }
    // Draws follow the lowered count, not the 2000000000 asked for.
    EXPECT_EQ(e.draws.next(), draws[20000]);
    expectNpc(*crowded.npcs[9999], 5, 6, "hi");

    AreaData& talkative = *e.areas[5];
    EXPECT_EQ(talkative.getNumBadGuys(), 0);
    EXPECT_EQ(talkative.getNumNpcs(), 10000);
    EXPECT_EQ(talkative.getNumItemSlots(), 0);
    ASSERT_EQ(talkative.npcs.size(), 10000u);
    // Without an NPC file, even the last of the lowered count stands at (0, 0) with no text.
    expectNpc(*talkative.npcs[9999], 0, 0, "");
}

TEST_F(AreaLoadingTest, TheToolsWorkOutWhereEveryBadGuyStartsFromTheFilesAlone) {
    writeTextFile("level00.dat", "2 1 5\n");
    writeTextFile("level01.dat", "-3 0 0\n");
    std::remove("level10.dat");
    makeDirectory("level10.dat");  // opens, but cannot be read
    // The 4 is kept although the second count cannot be read.
    writeTextFile("level11.dat", "4 x\n");
    writeTextFile("level20.dat", "3 0 0\n");
    writeTextFile("level21.dat", "1\n");
    // Worked out before the engine starts, from the same files in the current directory.
    const auto places = BadGuyStarts::forWorld(levelfiles::readWorld("."));

    Engine& e = startEngine();
    ASSERT_FALSE(e.error);
    // Ten bad guys in all. The areas share one sequence, so the first in area 3 is the third of
    // the world, and a wrong count in an earlier area would shift all later places.
    const std::size_t counts[] = {2, 0, 0, 4, 3, 1};
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(areaNames[index]);
        const auto& badGuys = e.areas[index]->badGuys;
        ASSERT_EQ(badGuys.size(), counts[index]);
        ASSERT_EQ(places[index].size(), counts[index]);
        for (std::size_t k = 0; k < badGuys.size(); ++k) {
            ASSERT_EQ(places[index][k].x, badGuys[k]->x) << k;
            ASSERT_EQ(places[index][k].y, badGuys[k]->y) << k;
        }
    }
}

TEST_F(AreaLoadingTest, WithoutLevelFilesTheAreasAreEmptyAndTheStartFails) {
    // The NPC files need no removing: without data files the counts are 0 and nobody is built.
    for (const char* name : areaNames) {
        for (const char* extension : {".map", ".dat"}) {
            std::remove((std::string("level") + name + extension).c_str());
        }
    }
    Engine& e = startEngine();
    EXPECT_TRUE(e.error);
    std::string expected;
    for (int index = 0; index < 6; ++index) {
        expected += areaHeader(index) + areaRecord(index);
    }
    // The text differs from a good start only at its end, where the engine's error line takes the
    // place of "Done!".
    expected +=
        "done!\nclipping tiles...done!\n"
        "Setting up tiles...\n"
        "Map filename: level00.mapSetting tiles from file: level00.map\n"
        "Map filename: level00.mapEngine Constructor: Unable to set up tiles for map.\n";
    EXPECT_EQ(console(), expected);
    for (int index = 0; index < 6; ++index) {
        AreaData& area = *e.areas[index];
        EXPECT_EQ(area.getNumBadGuys(), 0);
        EXPECT_EQ(area.getNumNpcs(), 0);
        EXPECT_EQ(area.getNumItemSlots(), 0);
    }
    // The map could not be opened, so no cell was given a tile.
    for (const auto& tile : e.tiles) {
        EXPECT_EQ(tile, nullptr);
    }
}

namespace {

// Bytes this process has read through system calls so far.
long long bytesReadSoFar() {
    // Linux keeps these counters for each process; rchar counts the bytes returned by read calls,
    // including those served from the cache. The result is -1 when the file or that line is not
    // there.
    FILE* io = fopen("/proc/self/io", "r");
    long long value = -1;
    char name[32];
    long long number = 0;
    // At most 31 characters go into the 32-byte buffer, leaving room for the terminator. The colon
    // belongs to the name, since %s stops only at white space.
    while (io != nullptr && fscanf(io, "%31s %lld", name, &number) == 2) {
        if (std::string(name) == "rchar:") {
            value = number;
        }
    }
    if (io != nullptr) {
        fclose(io);
    }
    return value;
}

}  // namespace

TEST_F(AreaLoadingTest, EachLevelFileIsReadOnceHoweverManyPeopleStandInIt) {
    // Blank padding before the records, and many people: reading the NPC
    // file again for each of them would read it hundreds of times over.
    const std::string padding(4 * 1024 * 1024, ' ');
    writeTextFile("level00.dat", "0 300 8\n");
    writeTextFile("level00.npc", padding + "10 20 Hi\n");
    writeTextFile("level10.dat", "0 300 0\n");
    writeTextFile("level10.npc", padding + "5 6\n");  // no word: a fault for each person
    long long worldBytes = 0;
    // Adds up the real sizes of the four files, a little over 8 MiB because each NPC file carries
    // 4 MiB of padding.
    for (const char* name : {"level00.npc", "level10.npc", "level00.dat", "level10.dat"}) {
        FILE* file = fopen(name, "r");
        ASSERT_NE(file, nullptr);
        fseek(file, 0, SEEK_END);
        worldBytes += ftell(file);
        fclose(file);
    }

    // Taken after the sizes were measured, so the difference below covers the engine's start
    // alone.
    const long long before = bytesReadSoFar();
    // A negative value means the counter could not be read, and the comparison would mean nothing.
    ASSERT_GE(before, 0);
    Engine& e = startEngine();
    const long long read = bytesReadSoFar() - before;
    EXPECT_FALSE(e.error);
    // Each file once, with the bitmaps (a few bytes for each person) and
    // the first map besides: less than one more read of either file.
    EXPECT_GT(read, worldBytes);
    // One more read of either NPC file would add over 4194304 bytes and break this bound; a read
    // for each of 300 people would add about 1200 MiB.
    EXPECT_LT(read, worldBytes + static_cast<long long>(padding.size())) << "bytes read";

    // Every person as if he had read the file himself: each fault printed
    // once for each of them, in order.
    std::string expected;
    for (int index = 0; index < 6; ++index) {
        expected += areaHeader(index) + areaRecord(index);
        // Index 2 is level10, whose record has a position but no word. The file is read once, yet
        // its failure is expected 300 times.
        if (index == 2) {
            for (int m = 0; m < 300; ++m) {
                expected += npcFailure;
            }
        }
    }
    EXPECT_EQ(console(), expected + afterAreas);
    ASSERT_EQ(e.areas[0]->npcs.size(), 300u);
    for (const auto& npc : e.areas[0]->npcs) {
        EXPECT_EQ(npc->getText(), "Hi");
        EXPECT_EQ(npc->x, 10);
        EXPECT_EQ(npc->y, 20);
    }
    // The last of the 300 still gets the position that was read before the record failed.
    expectNpc(*e.areas[2]->npcs[299], 5, 6, "");
}
