#pragma once

#include "common/GameCodes.h"

// What lies in area (0, 0) when the game starts, in the order it is added
// to the area's inventory: with fewer slots, only the first ones fit.
struct StartingItem {
    const char* name;
    int type;
    int x;
    int y;
};

inline constexpr StartingItem startingItems[] = {
    {"PISTOL", WEAPON, 275, 75},  {"GRAVEYARD KEY", KEY, 275, 180}, {"MEDKIT", HEALTH, 475, 280},
    {"MEDKIT", HEALTH, 475, 180}, {"MEDKIT", HEALTH, 475, 230},     {"MEDKIT", HEALTH, 425, 380},
    {"MEDKIT", HEALTH, 625, 280}, {"MEDKIT", HEALTH, 625, 180},
};

inline constexpr int startingItemCount =
    static_cast<int>(sizeof(startingItems) / sizeof(startingItems[0]));

// How many of them an area with this many item slots holds: the game builds
// every one (each reports a picture it cannot load) and adds it to the
// area's inventory, where the first ones find a slot and the rest are
// dropped.
constexpr int startingItemsPlaced(int itemSlots) {
    return itemSlots < 0 ? 0 : itemSlots < startingItemCount ? itemSlots : startingItemCount;
}
