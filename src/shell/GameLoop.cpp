/*
 * Drives the game through the global engine and shell, one turn at a time. A turn first carries
 * out a restart the previous frame asked for, then plays and times one frame; its result is the
 * time runGame sleeps, a negative one ending the loop. The shell may be null, the engine may not.
 */
#include "shell/GameLoop.h"

#include "SDL.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/Input.h"
#include "shell/Shell.h"
#include "shell/Timer.h"

int frameDelay(int elapsed) {
    // A 10 ms frame leaves 15 to wait. It must not go below 0, which runGame would take as the
    // end.
    return elapsed < game::frameMilliseconds ? game::frameMilliseconds - elapsed : 0;
}

void playFrame(bool* restart, bool* quit) {
    handleEvents(restart, quit);
    engine->update();
    engine->clearScreen();
    engine->drawTiles();
    engine->drawSprites();
    if (shell != nullptr) {
        // Last, and only under the play field.
        shell->drawBand(*engine);
    }
    engine->flip();
    if (shell != nullptr) {
        shell->frameDone();
    }
}

void runGame(bool* restart, bool* quit) {
    if (*quit) {
        return;
    }
    Timer fpsTimer;
    for (;;) {
        const int delay = nextTurn(fpsTimer, restart, quit);
        if (delay < 0) {
            return;
        }
        if (delay > 0) {
            SDL_Delay(delay);
        }
    }
}

int nextTurn(Timer& fpsTimer, bool* restart, bool* quit) {
    if (*restart) {
        startAgain(restart, quit);
        if (*quit) {
            return -1;
        }
    }
    // Started after any restart, so the time that took does not count against this frame.
    fpsTimer.start();
    playFrame(restart, quit);
    return frameDelay(fpsTimer.getTicks());
}

void startAgain(bool* restart, bool* quit) {
    if (*quit) {
        return;
    }
    if (shell != nullptr && shell->takeNewGame()) {
        shell->newGame();
        engine->newGame();
        // A world that can no longer start ends the game as it would end a
        // first start.
        *quit = engine->error;
    } else {
        if (shell != nullptr) {
            shell->restarted();
        }
        engine->restart();
    }
    *restart = false;
}
