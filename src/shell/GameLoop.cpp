#include "shell/GameLoop.h"

#include "SDL.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"
#include "shell/Input.h"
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
    engine->flip();
    gameevents::tell(GameEvent::FrameDone);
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
        if (!*quit) {
            gameevents::tell(GameEvent::Restarted);
            engine->restart();
            *restart = false;
        }
    }
}
