#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/Inventory.h"
#include "sprites/BadGuy.h"
#include "sprites/NPC.h"

// One screen of the world: its items, enemies, characters and map name.
class AreaData {
  public:
    AreaData(int numBadGuys, int numNpcs, int numItemSlots, std::string mapFilename);
    ~AreaData();

    AreaData(const AreaData&) = delete;
    AreaData& operator=(const AreaData&) = delete;

    int getNumBadGuys() const { return numBadGuys; }
    int getNumNpcs() const { return numNpcs; }
    int getNumItemSlots() const { return numItemSlots; }
    // Prints "Map filename: <name>" with no line break; returns a copy.
    std::string getMapFilename() const;

    std::unique_ptr<Inventory> items;
    // Filled by the area loader; they never grow or shrink afterwards.
    std::vector<std::unique_ptr<BadGuy>> badGuys;
    std::vector<std::unique_ptr<NPC>> npcs;

  private:
    int numBadGuys;
    int numNpcs;
    int numItemSlots;
    std::string mapFilename;
};
