/*
 * Counts milliseconds from start(); the unsigned subtraction stays right when SDL's counter wraps.
 */
#include "shell/Timer.h"

void Timer::start() {
    started = true;
    startTicks = SDL_GetTicks();
}

int Timer::getTicks() const {
    if (started) {
        return static_cast<int>(SDL_GetTicks() - startTicks);
    }
    return 0;
}
