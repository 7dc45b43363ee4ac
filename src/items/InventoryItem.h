#pragma once

#include <string>

#include "sprites/Sprite.h"

// A thing that lies in an area or an inventory slot. Its type fixes its
// picture and what using it does.
class InventoryItem : public Sprite {
  public:
    InventoryItem(std::string name, int type, int x, int y, bool visible);
    ~InventoryItem() override;

    int type;
    std::string name;
    int damage = 0;
    int range = 0;
    int speed = 0;
    int healAmount = 0;
};
