/*
 * Flies one reusable shot: setWeapon() arms it, fire() places and shows it, and move() steps it
 * until its range is used up. Firing again in flight restarts the same shot.
 */
#include "sprites/Projectile.h"

Projectile::Projectile(const char* file, int x, int y, bool visible)
    : Sprite(file, x, y, visible) {}

Projectile::~Projectile() = default;

void Projectile::setWeapon(int damage, int range, int speed) {
    armed = true;
    this->damage = damage;
    this->range = range;
    this->speed = speed;
}

void Projectile::fire(int x, int y, int direction) {
    if (!armed) {
        return;
    }
    this->direction = direction;
    visible = true;
    // From (100, 100) at speed 10, right starts at (110, 110), down at (105, 120) and up at (105,
    // 100).
    if (direction == RIGHT) {
        startX = x + speed;
        startY = y + speed;
    } else if (direction == LEFT) {
        startX = x - speed;
        startY = y + speed;
    } else if (direction == DOWN) {
        startX = x + speed / 2;
        startY = y + speed * 2;
    } else if (direction == UP) {
        startX = x + speed / 2;
        startY = y;
    }
    setPosition(startX, startY);
}

void Projectile::move() {
    if (!armed || !visible) {
        return;
    }
    int stepX = 0;
    int stepY = 0;
    if (direction == RIGHT) {
        stepX = speed;
    } else if (direction == LEFT) {
        stepX = -speed;
    } else if (direction == UP) {
        stepY = -speed;
    } else if (direction == DOWN) {
        stepY = speed;
    }
    // Position first, box later: the box keeps the last in-range position.
    x += stepX;
    y += stepY;
    // With range 30 and speed 10, the steps at distance 10 and 20 pass, and the third, at 30,
    // hides the shot.
    if (startX - x < range && x - startX < range && startY - y < range && y - startY < range) {
        setPosition(x, y);
    } else {
        visible = false;
    }
}
