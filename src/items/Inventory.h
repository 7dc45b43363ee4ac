#pragma once

#include <memory>
#include <vector>

#include "items/InventoryItem.h"

// A fixed number of slots. Every slot always holds one item: a free slot
// holds an invisible "Empty" filler. The inventory owns every item in it.
class Inventory {
  public:
    // A negative capacity counts as 0.
    explicit Inventory(int capacity);
    ~Inventory();

    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    // Stores a new item built from the given one's name, type, position and
    // visibility in the lowest free slot. The given item stays the caller's.
    bool add(const InventoryItem& item);
    // The item in a slot, or null for a slot number out of range.
    InventoryItem* get(int index) const;
    // Puts a fresh filler in the slot; out-of-range numbers are ignored.
    void remove(int index);
    int getCapacity() const { return capacity; }

  private:
    std::vector<bool> slotUsed;
    int capacity;
    std::vector<std::unique_ptr<InventoryItem>> items;
};
