#include "shell/GameLoop.h"

#include "SDL.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/Input.h"
#include "shell/Shell.h"
#include "shell/Timer.h"

int frameDelay(int elapsed) {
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
    Timer fpsTimer;
    while (!*quit) {
        while (!*restart) {
            fpsTimer.start();
            playFrame(restart, quit);
            const int delay = frameDelay(fpsTimer.getTicks());
            if (delay > 0) {
                SDL_Delay(delay);
            }
        }
        startAgain(restart, quit);
    }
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
