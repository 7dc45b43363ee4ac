/*
 * Keeps a fixed row of slots, each holding a stored item or a filler, with slotUsed telling which.
 * add and remove change both together, so get never gives null for an index in range.
 */
#include "items/Inventory.h"

#include "common/GameCodes.h"

namespace {

std::unique_ptr<InventoryItem> makeFiller() {
    return std::make_unique<InventoryItem>("Empty", EMPTY, 0, 0, false);
}

}  // namespace

Inventory::Inventory(int capacity) : capacity(capacity < 0 ? 0 : capacity) {
    // Needs this->: the plain name is the parameter, which may be negative and would turn into a
    // huge size.
    items.resize(this->capacity);
    slotUsed.resize(this->capacity, false);
    for (auto& slot : items) {
        slot = makeFiller();
    }
}

Inventory::~Inventory() {
    items.clear();
    slotUsed.clear();
}

bool Inventory::add(const InventoryItem& item) {
    for (int i = 0; i < capacity; ++i) {
        if (!slotUsed[i]) {
            items[i] =
                std::make_unique<InventoryItem>(item.name, item.type, item.x, item.y, item.visible);
            slotUsed[i] = true;
            return true;
        }
    }
    return false;
}

InventoryItem* Inventory::get(int index) const {
    if (index < 0 || index >= capacity) {
        return nullptr;
    }
    return items[index].get();
}

// Destroys the item, so a pointer that get returned for this slot must not be used afterwards.
void Inventory::remove(int index) {
    if (index >= capacity || index < 0) {
        return;
    }
    items[index].reset();
    items[index] = makeFiller();
    slotUsed[index] = false;
}
