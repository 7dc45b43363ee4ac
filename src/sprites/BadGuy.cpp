/*
 * Moves an enemy by setting its position directly. chase() saves the old place before each step so
 * that moveBack() can undo it, and both first ask isAlive(), which also switches to the dead
 * picture.
 */
#include "sprites/BadGuy.h"

#include "common/Constants.h"

BadGuy::BadGuy(const char* file, int x, int y, bool visible) : Sprite(file, x, y, visible) {}

BadGuy::~BadGuy() = default;

bool BadGuy::isAlive() {
    if (health > 0) {
        return true;
    }
    if (!deadImageSet) {
        // The flag takes setSprite's result, so a failed change is tried again at the next call.
        deadImageSet = setSprite(game::badGuyDeadBitmap, x, y);
    }
    return false;
}

void BadGuy::chase(int targetX, int targetY, RandomDraws& draws) {
    if (!isAlive()) {
        return;
    }
    prevX = x;
    prevY = y;
    int offsetX = 0;
    int offsetY = 0;
    if (draws.next() % 50 != 0) {
        if (targetX < x) {
            offsetX = -speed;
            direction = LEFT;
        }
        if (targetX > x) {
            offsetX = speed;
            direction = RIGHT;
        }
        // Tested after x, so a diagonal step faces up or down.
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
        int sign = (draws.next() % 2 == 0) ? 1 : -1;
        // At speed 2 a draw of 7 gives 7 % 2 + 5 = 6 pixels. Speed must not be 0 here.
        offsetX = sign * (draws.next() % speed + 5);
        offsetY = sign * (draws.next() % speed + 5);
    }
    setPosition(x + offsetX, y + offsetY);
}

void BadGuy::moveBack() {
    if (isAlive()) {
        setPosition(prevX, prevY);
    }
}
