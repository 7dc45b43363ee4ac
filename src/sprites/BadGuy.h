#pragma once

#include "common/GameCodes.h"
#include "common/RandomDraws.h"
#include "sprites/Sprite.h"

// An enemy that chases the player and hurts him on contact.
class BadGuy : public Sprite {
  public:
    BadGuy(const char* file, int x, int y, bool visible);
    ~BadGuy() override;

    // False once health is gone; shows the dead picture from then on.
    // Never changes health.
    bool isAlive();
    int getDamage() const { return damage; }
    // One step toward the target, or now and then a random jump; the
    // numbers come from the game's draws.
    void chase(int targetX, int targetY, RandomDraws& draws);
    // Back to where the last chase began.
    void moveBack();

    int health = 100;
    int direction = UP;
    int damage = 1;
    int speed = 2;
    int prevX = 0;
    int prevY = 0;
    bool deadImageSet = false;
};
