#include "sprites/Player.h"

#include <cstdio>

#include "common/Constants.h"
#include "common/LiveCount.h"

Player::Player(const char* file, int x, int y, bool visible)
    : Sprite(file, x, y, visible), prevX(x), prevY(y) {
    LiveCount<Player>::created();
    health = maxHealth;
    inventory = std::make_unique<Inventory>(game::playerInventorySlots);
    weapon = std::make_unique<Projectile>(game::projectileBitmap, 0, 0, false);
}

Player::~Player() {
    LiveCount<Player>::destroyed();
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
    int newX = x;
    int newY = y;
    if (direction == RIGHT) {
        newX += speed;
    } else if (direction == LEFT) {
        newX -= speed;
    } else if (direction == DOWN) {
        newY += speed;
    } else if (direction == UP) {
        newY -= speed;
    }
    setPosition(newX, newY);
}

void Player::changeScreen(int direction) {
    if (!isAlive()) {
        return;
    }
    this->direction = direction;
    int newX = x;
    int newY = y;
    if (direction == RIGHT) {
        printf("moving player screen right\n");
        screenX += 1;
        newX = speed * 2;
    } else if (direction == LEFT) {
        printf("moving player screen left\n");
        screenX -= 1;
        newX = game::playFieldWidth - speed * 2;
    } else if (direction == DOWN) {
        printf("moving player screen down\n");
        screenY += 1;
        newY = speed * 2;
    } else if (direction == UP) {
        printf("moving player screen up\n");
        screenY -= 1;
        newY = game::playFieldHeight - speed * 2;
    }
    prevX = newX;
    prevY = newY;
    setPosition(newX, newY);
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
    health -= damage;
    isHurt = true;
    if (!hurtImageSet) {
        hurtImageSet = setSprite(game::playerHurtBitmap, x, y);
    }
}

bool Player::heal(int amount) {
    if (isAlive() && health < maxHealth) {
        health += amount;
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
        hurtImageSet = false;
        setSprite(game::playerBitmap, x, y);
    }
}

std::string Player::getHealthString() const {
    return "Health: " + std::to_string(health);
}
