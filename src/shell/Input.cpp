#include "shell/Input.h"

#include "SDL.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"

Engine* engine = nullptr;

void handleEvents(bool* restart, bool* quit) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            *restart = true;
            *quit = true;
        } else if (event.type == SDL_KEYDOWN) {
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                    *restart = true;
                    *quit = true;
                    break;
                case SDLK_SPACE:
                    engine->fire();
                    break;
                case SDLK_e:
                    engine->reviveBadGuys();
                    break;
                case SDLK_r:
                    *restart = true;
                    break;
                case SDLK_i:
                    engine->printInventories();
                    break;
                case SDLK_h:
                    engine->useItem(HEALTH);
                    break;
                case SDLK_w:
                    engine->useItem(WEAPON);
                    break;
                case SDLK_k:
                    engine->useItem(KEY);
                    break;
                case SDLK_m:
                    gameevents::tell(GameEvent::SoundToggled);
                    break;
                default:
                    break;
            }
        }
    }

    const Uint8* keys = SDL_GetKeyState(nullptr);
    if (keys[SDLK_UP]) {
        engine->movePlayer(UP);
    } else if (keys[SDLK_DOWN]) {
        engine->movePlayer(DOWN);
    } else if (keys[SDLK_LEFT]) {
        engine->movePlayer(LEFT);
    } else if (keys[SDLK_RIGHT]) {
        engine->movePlayer(RIGHT);
    }
}
