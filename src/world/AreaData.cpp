/*
 * Sizes one screen's storage from its counts, a negative count taken as 0; the enemy and character
 * slots start as null pointers for a loader to fill.
 */
#include "world/AreaData.h"

#include <cstdio>
#include <utility>

AreaData::AreaData(int numBadGuys, int numNpcs, int numItemSlots, std::string mapFilename)
    : numBadGuys(numBadGuys < 0 ? 0 : numBadGuys),
      numNpcs(numNpcs < 0 ? 0 : numNpcs),
      numItemSlots(numItemSlots < 0 ? 0 : numItemSlots),
      mapFilename(std::move(mapFilename)) {
    // Read through this->, as the parameter of the same name was moved from.
    printf("Creating area data:\nFileName: %s\n", this->mapFilename.c_str());
    items = std::make_unique<Inventory>(this->numItemSlots);
    badGuys.resize(this->numBadGuys);
    npcs.resize(this->numNpcs);
}

AreaData::~AreaData() {
    items.reset();
    badGuys.clear();
    npcs.clear();
}

std::string AreaData::getMapFilename() const {
    printf("Map filename: %s", mapFilename.c_str());
    return mapFilename;
}
