#pragma once

#include <memory>
#include <string>

#include "common/Constants.h"
#include "common/GameCodes.h"
#include "items/Inventory.h"
#include "sprites/Projectile.h"
#include "sprites/Sprite.h"

// The character the user steers. Shows his normal, hurt or dead picture.
class Player : public Sprite {
  public:
    Player(const char* file, int x, int y, bool visible);
    ~Player() override;

    // False once health is gone; shows the dead picture from then on.
    bool isAlive();
    void move(int direction);
    // Enters the neighbouring area at its opposite edge.
    void changeScreen(int direction);
    void moveBack();
    void hurt(int damage);
    // False at full health or when dead: the health item is then kept.
    bool heal(int amount);
    void restoreImage();
    int getSpeed() const { return speed; }
    std::string getHealthString() const;

    int health = 0;
    int screenX = 0;
    int screenY = 0;
    bool isHurt = false;
    std::unique_ptr<Inventory> inventory;
    std::unique_ptr<Projectile> weapon;
    int direction = LEFT;
    int speed = game::playerSpeed;
    int prevX;
    int prevY;
    int maxHealth = 100;
    bool hurtImageSet = false;
    bool deadImageSet = false;
};
