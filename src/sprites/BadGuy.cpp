#include "sprites/BadGuy.h"

#include <cstdlib>

#include "common/Constants.h"

BadGuy::BadGuy(const char* file, int x, int y, bool visible) : Sprite(file, x, y, visible) {}

BadGuy::~BadGuy() = default;

bool BadGuy::isAlive() {
    if (health > 0) {
        return true;
    }
    if (!deadImageSet) {
        deadImageSet = setSprite(game::badGuyDeadBitmap, x, y);
    }
    return false;
}

void BadGuy::chase(int targetX, int targetY) {
    if (!isAlive()) {
        return;
    }
    prevX = x;
    prevY = y;
    int offsetX = 0;
    int offsetY = 0;
    if (rand() % 50 != 0) {
        if (targetX < x) {
            offsetX = -speed;
            direction = LEFT;
        }
        if (targetX > x) {
            offsetX = speed;
            direction = RIGHT;
        }
        if (targetY < y) {
            offsetY = -speed;
            direction = UP;
        }
        if (targetY > y) {
            offsetY = speed;
            direction = DOWN;
        }
    } else {
        // A jump goes down-right or up-left, whatever the target.
        int sign = (rand() % 2 == 0) ? 1 : -1;
        offsetX = sign * (rand() % speed + 5);
        offsetY = sign * (rand() % speed + 5);
    }
    setPosition(x + offsetX, y + offsetY);
}

void BadGuy::moveBack() {
    if (isAlive()) {
        setPosition(prevX, prevY);
    }
}
