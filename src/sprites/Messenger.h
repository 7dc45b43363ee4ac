#pragma once

#include <string>

#include "SDL.h"
#include "sprites/Sprite.h"

// An on-screen message holder. Nothing in the game fills or shows one yet:
// it stays hidden, pictureless and boxless.
class Messenger : public Sprite {
  public:
    Messenger() = default;
    ~Messenger() override = default;

    std::string message;
    SDL_Color color = {255, 255, 255, 0};
};
