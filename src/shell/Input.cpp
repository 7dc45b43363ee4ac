#include "shell/Input.h"

#include "SDL.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"
#include "shell/Gamepad.h"

Engine* engine = nullptr;

namespace {

PlayCommand commandOfKey(SDLKey key) {
    switch (key) {
        case SDLK_ESCAPE:
            return PlayCommand::Quit;
        case SDLK_SPACE:
            return PlayCommand::Fire;
        case SDLK_e:
            return PlayCommand::Revive;
        case SDLK_r:
            return PlayCommand::Restart;
        case SDLK_i:
            return PlayCommand::Items;
        case SDLK_h:
            return PlayCommand::Heal;
        case SDLK_w:
            return PlayCommand::Arm;
        case SDLK_k:
            return PlayCommand::Key;
        case SDLK_F11:
            return PlayCommand::Fullscreen;
        case SDLK_m:
            return PlayCommand::Sound;
        default:
            return PlayCommand::None;
    }
}

void run(PlayCommand command, bool* restart, bool* quit) {
    switch (command) {
        case PlayCommand::Quit:
            *restart = true;
            *quit = true;
            break;
        case PlayCommand::Fire:
            engine->fire();
            break;
        case PlayCommand::Revive:
            engine->reviveBadGuys();
            break;
        case PlayCommand::Restart:
            *restart = true;
            break;
        case PlayCommand::Items:
            engine->printInventories();
            break;
        case PlayCommand::Heal:
            engine->useItem(HEALTH);
            break;
        case PlayCommand::Arm:
            engine->useItem(WEAPON);
            break;
        case PlayCommand::Key:
            engine->useItem(KEY);
            break;
        case PlayCommand::Fullscreen:
            engine->toggleFullscreen();
            break;
        case PlayCommand::Sound:
            gameevents::tell(GameEvent::SoundToggled);
            break;
        case PlayCommand::None:
        case PlayCommand::Walk:
            break;
    }
}

// A held arrow or the pad's d-pad or stick: the same walk either way.
bool walks(const Uint8* keys, SDLKey arrow, int direction) {
    return keys[arrow] || (gamepad != nullptr && gamepad->holds(direction));
}

}  // namespace

void handleEvents(bool* restart, bool* quit) {
    if (gamepad != nullptr) {
        gamepad->followDevice();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            run(PlayCommand::Quit, restart, quit);
        } else if (event.type == SDL_KEYDOWN) {
            const SDLKey key = event.key.keysym.sym;
            if (gamepad != nullptr && key >= SDLK_UP && key <= SDLK_LEFT) {
                gamepad->releaseWalk();
            }
            run(commandOfKey(key), restart, quit);
        } else if (gamepad != nullptr) {
            run(gamepad->learn(event), restart, quit);
        }
    }
    if (gamepad != nullptr && gamepad->restartDue()) {
        run(PlayCommand::Restart, restart, quit);
    }

    const Uint8* keys = SDL_GetKeyState(nullptr);
    if (walks(keys, SDLK_UP, UP)) {
        engine->movePlayer(UP);
    } else if (walks(keys, SDLK_DOWN, DOWN)) {
        engine->movePlayer(DOWN);
    } else if (walks(keys, SDLK_LEFT, LEFT)) {
        engine->movePlayer(LEFT);
    } else if (walks(keys, SDLK_RIGHT, RIGHT)) {
        engine->movePlayer(RIGHT);
    }
}
