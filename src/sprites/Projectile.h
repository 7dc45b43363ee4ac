#pragma once

#include "common/GameCodes.h"
#include "sprites/Sprite.h"

// The player's shot. Visible means in flight: only then does it move, get
// drawn and hit.
class Projectile : public Sprite {
  public:
    Projectile(const char* file, int x, int y, bool visible);
    ~Projectile() override;

    // Arms the shot; every weapon used replaces the three values.
    void setWeapon(int damage, int range, int speed);
    // Starts a shot beside (x, y) when armed.
    void fire(int x, int y, int direction);
    // One step; hides the shot once it has gone its range.
    void move();
    bool isVisible() const { return visible; }
    int getDamage() const { return damage; }

    int direction = LEFT;
    bool armed = false;
    int speed = 0;
    int damage = 0;
    int range = 0;
    int startX = 0;
    int startY = 0;
};
