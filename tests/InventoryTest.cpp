/*
 * Exercises Inventory, a fixed row of slots in which a free slot holds a filler item instead of a
 * null pointer. The tests add items, remove them and look at the slots through get(), which gives
 * null only for a slot number out of range. An added item is rebuilt inside the inventory, so
 * pointer comparisons are used to tell a kept item from a replaced one. Console text is checked as
 * well, since a picture that fails to load reports itself there.
 */
#include <climits>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SpriteScene.h"
#include "common/GameCodes.h"
#include "items/Inventory.h"

using namespace testsupport;

class InventoryTest : public SpriteScene {
  protected:
    // The slot holds a filler: "Empty", type 3, at (0, 0), hidden, all
    // properties 0, showing "test.bmp".
    void expectFree(Inventory& inventory, int slot) {
        // Names the slot in every failure below, as the helper is called for several slots.
        SCOPED_TRACE("slot " + std::to_string(slot));
        InventoryItem* item = inventory.get(slot);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name, "Empty");
        EXPECT_EQ(item->type, EMPTY);
        EXPECT_EQ(item->x, 0);
        EXPECT_EQ(item->y, 0);
        EXPECT_FALSE(item->visible);
        EXPECT_EQ(item->damage + item->range + item->speed + item->healAmount, 0);
        EXPECT_FALSE(item->error);
        EXPECT_TRUE(shows(*item, art::test));
    }

    // Slot names from first to last.
    static std::vector<std::string> names(const Inventory& inventory) {
        // Dereferences get() unchecked, relying on every slot below the capacity holding an item,
        // filler or not.
        std::vector<std::string> result;
        for (int i = 0; i < inventory.getCapacity(); ++i) {
            result.push_back(inventory.get(i)->name);
        }
        return result;
    }

    // The item handed over dies when this helper returns, so tests that use it also depend on the
    // inventory keeping an item of its own.
    static void addNamed(Inventory& inventory, const std::string& name) {
        InventoryItem item(name, KEY, 0, 0, true);
        ASSERT_TRUE(inventory.add(item)) << name;
    }
};

TEST_F(InventoryTest, NewInventoryHoldsOneFillerOfItsOwnPerSlot) {
    Inventory inventory(5);
    EXPECT_EQ(inventory.getCapacity(), 5);
    // A set drops duplicates: if two fillers shared one surface, fewer than five pointers would
    // remain.
    std::set<SDL_Surface*> pictures;
    for (int slot = 0; slot < 5; ++slot) {
        expectFree(inventory, slot);
        pictures.insert(inventory.get(slot)->getImage());
    }
    // Each filler loaded its own picture.
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, MissingFillerPictureIsReportedByEveryFiller) {
    std::remove("test.bmp");
    const std::string line = "Sprite Constructor: Unable to load bitmap: Couldn't open test.bmp\n";
    Inventory inventory(3);
    // One line per slot: the fillers are built with the inventory, before anything is added.
    // Reading console() also empties it, so the later check sees only what remove() caused.
    EXPECT_EQ(console(), line + line + line);
    EXPECT_EQ(inventory.get(2)->name, "Empty");
    EXPECT_TRUE(inventory.get(2)->error);
    // A removed slot gets a fresh filler, which reports again.
    inventory.remove(1);
    EXPECT_EQ(console(), line);
}

TEST_F(InventoryTest, AddFillsTheLowestFreeSlot) {
    Inventory inventory(5);
    for (const char* name : {"A", "B", "C"}) {
        addNamed(inventory, name);
    }
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "B", "C", "Empty", "Empty"}));

    // Slot 1 is now free ahead of slots 3 and 4, so "D" lands in 1 and "E" in 3. Removing leaves a
    // gap; the later items do not move down.
    inventory.remove(1);
    expectFree(inventory, 1);
    addNamed(inventory, "D");
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "D", "C", "Empty", "Empty"}));
    addNamed(inventory, "E");
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "D", "C", "E", "Empty"}));

    // Free slots are now 0, 3 and 4. "F" takes 0, and slot 3 goes on showing "Empty".
    inventory.remove(0);
    inventory.remove(3);
    addNamed(inventory, "F");
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"F", "D", "C", "Empty", "Empty"}));
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, AddStoresANewItemOfItsOwn) {
    Inventory inventory(5);
    // Held by pointer so that the test can destroy it midway with reset() and go on using the
    // stored item.
    auto given = std::make_unique<InventoryItem>("PISTOL", WEAPON, 120, 80, true);
    // Only name, type, position and visibility travel; the properties come
    // from the type again.
    given->damage = 99;
    given->healAmount = 7;
    ASSERT_TRUE(inventory.add(*given));

    InventoryItem* stored = inventory.get(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, given.get());
    EXPECT_NE(stored->getImage(), given->getImage());
    EXPECT_EQ(stored->name, "PISTOL");
    EXPECT_EQ(stored->type, WEAPON);
    EXPECT_EQ(stored->x, 120);
    EXPECT_EQ(stored->y, 80);
    EXPECT_TRUE(stored->visible);
    EXPECT_EQ(stored->damage, 5);
    EXPECT_EQ(stored->range, 100);
    EXPECT_EQ(stored->speed, 10);
    EXPECT_EQ(stored->healAmount, 0);

    // Changing and then destroying the given item leaves the stored one be.
    given->name = "CHANGED";
    given->type = KEY;
    given->setPosition(5, 6);
    given->visible = false;
    given.reset();
    // The stored item must be the same object as before, not one rebuilt when the given item
    // changed.
    EXPECT_EQ(inventory.get(0), stored);
    EXPECT_EQ(stored->name, "PISTOL");
    EXPECT_EQ(stored->type, WEAPON);
    EXPECT_EQ(stored->x, 120);
    EXPECT_EQ(stored->y, 80);
    EXPECT_TRUE(stored->visible);
    // Compares the picture after the given item is gone, which would go wrong if both had used one
    // surface.
    EXPECT_TRUE(shows(*stored, art::weapon));
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, StoredItemLoadsItsPictureAnew) {
    // The given item was built while its bitmap was missing; the stored one
    // loads the bitmap that is there now.
    std::remove("health_item.bmp");
    InventoryItem given("MEDKIT", HEALTH, 30, 40, false);
    ASSERT_TRUE(given.error);
    // Throws away the load message of the given item, so that the last check covers the inventory
    // alone.
    console();
    writeAllBitmaps();

    Inventory inventory(1);
    ASSERT_TRUE(inventory.add(given));
    InventoryItem* stored = inventory.get(0);
    EXPECT_FALSE(stored->error);
    EXPECT_FALSE(stored->visible);
    EXPECT_EQ(stored->healAmount, 20);
    EXPECT_TRUE(shows(*stored, art::health));
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, FullInventoryRefusesAndChangesNothing) {
    Inventory inventory(5);
    std::vector<InventoryItem*> before;
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        addNamed(inventory, name);
        // The vector's size is the slot just filled: 0 on the first pass, before the push makes it
        // 1.
        before.push_back(inventory.get(static_cast<int>(before.size())));
    }
    InventoryItem sixth("F", WEAPON, 1, 1, true);
    EXPECT_FALSE(inventory.add(sixth));
    for (int slot = 0; slot < 5; ++slot) {
        // Equal pointers prove more than equal names: no slot was emptied and filled again during
        // the refused add.
        EXPECT_EQ(inventory.get(slot), before[slot]) << slot;
    }
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, SlotNumbersOutOfRangeAreIgnored) {
    Inventory inventory(5);
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        addNamed(inventory, name);
    }
    std::vector<InventoryItem*> before;
    for (int slot = 0; slot < 5; ++slot) {
        before.push_back(inventory.get(slot));
    }
    // With five slots the valid numbers are 0 to 4, so -1 and 5 are the nearest wrong ones. The
    // two extremes would expose an index calculation that overflows before the range check.
    for (int index : {-1, 5, 6, INT_MIN, INT_MAX}) {
        inventory.remove(index);
        EXPECT_EQ(inventory.get(index), nullptr) << index;
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(inventory.get(slot), before[slot]) << "after remove(" << index << ")";
        }
    }
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(console(), "");
}

TEST_F(InventoryTest, RemovingAFreeSlotPutsAFreshFiller) {
    Inventory inventory(2);
    // Mark the old filler so that a fresh one can be told apart from it.
    inventory.get(1)->visible = true;
    inventory.get(1)->setPosition(9, 9);
    inventory.remove(1);
    // Both marks must be gone: a filler left in place would still be visible at (9, 9).
    expectFree(inventory, 1);
    // The slot is still free: the next add goes there after slot 0.
    addNamed(inventory, "A");
    addNamed(inventory, "B");
    EXPECT_EQ(names(inventory), (std::vector<std::string>{"A", "B"}));
}

TEST_F(InventoryTest, NoSlotsForZeroOrNegativeCapacity) {
    // A negative capacity counts as zero: -5 gives getCapacity() 0, not -5. With no slot to fill,
    // even the first add is refused.
    for (int capacity : {0, -1, -5}) {
        Inventory inventory(capacity);
        EXPECT_EQ(inventory.getCapacity(), 0) << capacity;
        InventoryItem item("PISTOL", WEAPON, 0, 0, true);
        EXPECT_FALSE(inventory.add(item)) << capacity;
        EXPECT_EQ(inventory.get(0), nullptr) << capacity;
        EXPECT_EQ(inventory.get(-1), nullptr) << capacity;
        // There is nothing to compare afterwards; the calls only have to return without touching a
        // slot that does not exist.
        inventory.remove(0);
        inventory.remove(-1);
    }
    EXPECT_EQ(console(), "");
}
