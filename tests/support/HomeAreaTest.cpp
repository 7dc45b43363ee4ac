/*
 * Builds records for the level files of area (0, 0) and starts the engine on a world prepared by
 * SetUp().
 */
#include "HomeAreaTest.h"

namespace testsupport {

DataCounts areaCounts(int badGuys, int npcs, int itemSlots) {
    DataCounts counts;
    counts.badGuys = badGuys;
    counts.npcs = npcs;
    counts.itemSlots = itemSlots;
    return counts;
}

NpcRecord npcAt(int x, int y, const std::string& word) {
    NpcRecord record;
    record.x = x;
    record.y = y;
    record.text = word;
    return record;
}

void HomeAreaTest::SetUp() {
    GameTest::SetUp();
    writeAllBitmaps();
    writeEmptyWorld();
}

// Writes both files before the engine starts, then takes away the start's console text so that a
// test reads only what follows.
Engine& HomeAreaTest::start(const DataCounts& counts, const NpcRecord& npc) {
    writeLevelFile(0, 0, LevelFile::Data, levelfiles::dataText(counts));
    writeLevelFile(0, 0, LevelFile::Npc, levelfiles::npcText(npc));
    startEngine();
    console();
    return *game;
}

}  // namespace testsupport
