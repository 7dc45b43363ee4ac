#pragma once

#include <string>

#include "TestSupport.h"
#include "engine/Engine.h"

namespace testsupport {

// What an area's data file counts, and its NPC file's record, as the
// level-file writer takes them.
DataCounts areaCounts(int badGuys, int npcs, int itemSlots);
NpcRecord npcAt(int x, int y, const std::string& word);

// A game on the fixture bitmaps and an empty world, but for its home area,
// column 0, row 0, where the player starts: each test says what stands in
// it, and reaches its bad guys, NPCs and items, the player and his shot.
class HomeAreaTest : public GameTest {
  protected:
    void SetUp() override;

    // Starts the game with the home area holding `counts`; its NPCs take
    // their place and word from `npc`. The start-up lines are taken from
    // the console.
    Engine& start(const DataCounts& counts = DataCounts{},
                  const NpcRecord& npc = npcAt(700, 500, "Hello"));

    AreaData& home() { return *game->areas[0]; }
    BadGuy& badGuy(int i) { return *home().badGuys[i]; }
    NPC& npc(int j) { return *home().npcs[j]; }
    InventoryItem& lying(int slot) { return *home().items->get(slot); }
    Player& player() { return *game->player; }
    Projectile& shot() { return *game->player->weapon; }
    bool shows(int x, int y, Rgb colour) { return sameColour(game->screen, x, y, colour); }
};

}  // namespace testsupport
