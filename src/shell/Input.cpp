/*
 * Gathers keyboard and pad into one stream of commands, which run carries out on the engine, the
 * shell or the two loop flags. handleEvents first empties the event queue, then counts the pad's
 * Back hold, and last looks at what is held to move the player. The engine must be set before it
 * is called, while a null shell only leaves out the pad, the sound and the new game. The flags are
 * raised here but never cleared, so the caller sets their starting values.
 */
#include "shell/Input.h"

#include "SDL.h"
#include "common/GameCodes.h"
#include "engine/Engine.h"
#include "shell/PlayCommand.h"
#include "shell/Shell.h"

Engine* engine = nullptr;
Shell* shell = nullptr;

namespace {

// Arrows are absent because walking goes by the held state, not by the press; they give None here.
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
        // Quitting raises both flags, where a restart raises only the first.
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
            if (shell != nullptr) {
                shell->toggleSound();
            }
            break;
        case PlayCommand::NewGame:
            // The request is stored in the shell before the flag goes up, since the flag alone
            // looks the same as a plain restart.
            if (shell != nullptr && shell->newGameAllowed()) {
                shell->askNewGame();
                *restart = true;
            }
            break;
        case PlayCommand::None:
        case PlayCommand::Walk:
            break;
    }
}

// A held arrow or the pad's d-pad or stick: the same walk either way.
bool walks(const Uint8* keys, SDLKey arrow, int direction) {
    return keys[arrow] || (shell != nullptr && shell->pad.holds(direction));
}

}  // namespace

void handleEvents(bool* restart, bool* quit) {
    if (shell != nullptr) {
        shell->pad.followDevice();
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            run(PlayCommand::Quit, restart, quit);
        } else if (event.type == SDL_KEYDOWN) {
            const SDLKey key = event.key.keysym.sym;
            // SDL 1.2 numbers the four arrows in a row from SDLK_UP to SDLK_LEFT, so the range
            // holds them all. Without the release, a pad direction left at up would win over a
            // newly pressed right arrow, because up is tested first below.
            if (shell != nullptr && key >= SDLK_UP && key <= SDLK_LEFT) {
                shell->pad.releaseWalk();
            }
            // Ctrl+N is no command of the plain game: N is no key of it.
            const bool newGame = key == SDLK_n && (event.key.keysym.mod & KMOD_CTRL) != 0;
            run(newGame ? PlayCommand::NewGame : commandOfKey(key), restart, quit);
        } else if (shell != nullptr) {
            // Events that are not the pad's come back as None, which run ignores.
            run(shell->pad.learn(event), restart, quit);
        }
    }
    // Counted after the queue is empty, so a Back released in this frame no longer counts.
    if (shell != nullptr && shell->pad.restartDue()) {
        run(PlayCommand::Restart, restart, quit);
    }

    // The polling above has already brought this key table up to date.
    const Uint8* keys = SDL_GetKeyState(nullptr);
    // The first direction that matches wins, so up and right held together move the player up
    // only.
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
