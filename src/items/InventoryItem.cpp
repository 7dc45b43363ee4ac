/*
 * Turns an item's type into its picture and its numbers once, at construction; assigning type
 * later changes neither.
 */
#include "items/InventoryItem.h"

#include <utility>

#include "common/Constants.h"
#include "common/GameCodes.h"

namespace {

const char* bitmapFor(int type) {
    switch (type) {
        case WEAPON:
            return game::weaponBitmap;
        case HEALTH:
            return game::healthItemBitmap;
        case KEY:
            return game::keyBitmap;
        default:
            // An unknown type still gets a picture, and its numbers stay 0.
            return game::testBitmap;
    }
}

}  // namespace

// The picture is chosen from the parameter, as the base is built before the member type.
InventoryItem::InventoryItem(std::string name, int type, int x, int y, bool visible)
    : Sprite(bitmapFor(type), x, y, visible), type(type), name(std::move(name)) {
    if (type == KEY) {
        // A key does nothing by itself; every property stays 0.
    } else if (type == HEALTH) {
        healAmount = 20;
    } else if (type == WEAPON) {
        damage = 5;
        range = 100;
        speed = 10;
    }
}

InventoryItem::~InventoryItem() = default;
