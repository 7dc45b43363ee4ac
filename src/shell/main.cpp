#include <cstdio>
#include <memory>

#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/GameLoop.h"
#include "shell/Gamepad.h"
#include "shell/Input.h"
#include "shell/LaunchOptions.h"
#include "shell/SoundPlayer.h"

int main(int, char**) {
    bool restart = false;
    bool quit = false;

    // Only the launcher sets these; on its own the game starts as it always did.
    const LaunchOptions options = LaunchOptions::fromEnvironment();
    const SDL_version linked = *SDL_Linked_Version();
    options.prepareLibrary(linked);

    // Owned here and destroyed before main returns: the Engine registered
    // SDL_Quit with atexit, and its sprites must go while SDL is still up.
    auto owner = std::make_unique<Engine>(game::screenWidth, game::screenHeight, false);
    engine = owner.get();

    if (engine->error) {
        printf("Game Engine has encountered an unrecoverable error.\nApplication terminated.\n");
        return -1;
    }
    if (options.fullscreen) {
        engine->toggleFullscreen();
    }

    // The first pad found, if any; without one the game hears the keyboard only.
    auto pad = std::make_unique<Gamepad>(PadLayout::forLibrary(linked));
    pad->openFirstPad();
    gamepad = pad.get();

    // After the video, as SDL_mixer wants; silent when there is no sound.
    auto sound = std::make_unique<SoundPlayer>(options.mute);

    runGame(&restart, &quit);

    sound.reset();
    gamepad = nullptr;
    pad.reset();
    engine = nullptr;
    owner.reset();
    printf("Exited cleanly\n");
    return 0;
}
