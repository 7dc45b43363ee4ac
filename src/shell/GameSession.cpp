#include "shell/GameSession.h"

#include <cstdio>

#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/Input.h"
#include "shell/LaunchOptions.h"
#include "shell/Shell.h"

namespace {

// What the game says when its world cannot start, at the first start or at
// a new game (Ctrl+N).
const char* const unrecoverable =
    "Game Engine has encountered an unrecoverable error.\nApplication terminated.\n";

}  // namespace

GameSession::GameSession() = default;
GameSession::~GameSession() = default;

bool GameSession::start() {
    // Each line out when it is written, to a terminal, a file or a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);

    // Only the launcher sets the options; on its own the game starts as it
    // always did.
    const SDL_version linked = *SDL_Linked_Version();
    shellOwner =
        std::make_unique<Shell>(LaunchOptions::fromEnvironment(), PadLayout::forLibrary(linked));
    shellOwner->options.prepareLibrary(linked);
    if (shellOwner->options.scalesOn(linked) && SDL_Init(SDL_INIT_VIDEO) == 0) {
        // The screen's size is known once the video has started, before the
        // window opens (the Engine's own start then finds it started).
        const SDL_VideoInfo* screenInfo = SDL_GetVideoInfo();
        if (screenInfo != nullptr) {
            shellOwner->options.fitScreen(linked, screenInfo->current_w, screenInfo->current_h);
        }
    }

    owner = std::make_unique<Engine>(game::screenWidth, game::screenHeight, false, RandomDraws(),
                                     shellOwner.get());
    engine = owner.get();

    if (engine->error) {
        printf("%s", unrecoverable);
        engine = nullptr;
        owner.reset();
        shellOwner.reset();
        return false;
    }
    shell = shellOwner.get();
    if (shell->options.fullscreen) {
        engine->toggleFullscreen();
    }

    // The first pad found, if any; without one the game hears the keyboard only.
    shell->pad.openFirstPad();
    // After the video, as SDL_mixer wants; silent when there is no sound.
    shell->openSound();
    return true;
}

int GameSession::finish() {
    // A new game (Ctrl+N) whose world could no longer start ends as such a
    // first start ends.
    const bool refused = engine->error;

    shell->sound.reset();
    engine = nullptr;
    owner.reset();
    shell = nullptr;
    shellOwner.reset();
    if (refused) {
        printf("%s", unrecoverable);
        return -1;
    }
    printf("Exited cleanly\n");
    return 0;
}
