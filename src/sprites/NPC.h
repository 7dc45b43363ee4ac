#pragma once

#include <string>

#include "sprites/Sprite.h"

// A character that stands still and says one word when touched.
class NPC : public Sprite {
  public:
    NPC(const char* file, int x, int y, bool visible, std::string text);
    ~NPC() override;

    const std::string& getText() const { return text; }

  private:
    std::string text;
};
