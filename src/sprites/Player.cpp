/*
 * Steers the player, tracks health and swaps pictures to match. The actions that change place,
 * health or picture ask isAlive() first, and that call is also what turns spent health into the
 * dead picture. move() remembers the old place so that moveBack() can undo one step.
 */
#include "sprites/Player.h"

#include <cstdio>

#include "common/Constants.h"
#include "common/MoveRule.h"

Player::Player(const char* file, int x, int y, bool visible)
    : Sprite(file, x, y, visible), prevX(x), prevY(y) {
    // Health starts at 0 in the class, which isAlive() would take for dead.
    health = maxHealth;
    inventory = std::make_unique<Inventory>(game::playerInventorySlots);
    weapon = std::make_unique<Projectile>(game::projectileBitmap, 0, 0, false);
}

Player::~Player() {
    inventory.reset();
    weapon.reset();
}

bool Player::isAlive() {
    if (health > 0) {
        return true;
    }
    health = 0;
    if (!deadImageSet) {
        deadImageSet = setSprite(game::playerDeadBitmap, x, y);
    }
    return false;
}

void Player::move(int direction) {
    if (!isAlive()) {
        return;
    }
    prevX = x;
    prevY = y;
    this->direction = direction;
    const PixelPoint target = stepTarget(x, y, speed, direction);
    setPosition(target.x, target.y);
}

void Player::changeScreen(int direction) {
    if (!isAlive()) {
        return;
    }
    this->direction = direction;
    if (direction == RIGHT) {
        printf("moving player screen right\n");
        screenX += 1;
    } else if (direction == LEFT) {
        printf("moving player screen left\n");
        screenX -= 1;
    } else if (direction == DOWN) {
        printf("moving player screen down\n");
        screenY += 1;
    } else if (direction == UP) {
        printf("moving player screen up\n");
        screenY -= 1;
    }
    const PixelPoint entry = entryPoint(x, y, speed, direction);
    // The entry point also becomes the previous place, so moveBack() cannot return to coordinates
    // from the area just left.
    prevX = entry.x;
    prevY = entry.y;
    setPosition(entry.x, entry.y);
}

void Player::moveBack() {
    if (isAlive()) {
        setPosition(prevX, prevY);
    }
}

void Player::hurt(int damage) {
    if (!isAlive()) {
        return;
    }
    // May go below zero: 10 - 30 leaves -20 until the next isAlive() sets it to 0.
    health -= damage;
    isHurt = true;
    if (!hurtImageSet) {
        hurtImageSet = setSprite(game::playerHurtBitmap, x, y);
    }
}

bool Player::heal(int amount) {
    if (isAlive() && health < maxHealth) {
        health += amount;
        // Healing 25 at 90 gives 115, cut to 100, and still returns true.
        if (health > maxHealth) {
            health = maxHealth;
        }
        return true;
    }
    return false;
}

void Player::restoreImage() {
    if (isAlive()) {
        isHurt = false;
        // Cleared so that the next hurt() loads the hurt picture again.
        hurtImageSet = false;
        setSprite(game::playerBitmap, x, y);
    }
}

std::string Player::getHealthString() const {
    return "Health: " + std::to_string(health);
}
