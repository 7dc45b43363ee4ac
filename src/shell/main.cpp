#include <cstdio>
#include <memory>

#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "shell/LaunchOptions.h"
#include "shell/SoundPlayer.h"

int main(int, char**) {
    bool restart = false;
    bool quit = false;

    // Owned here and destroyed before main returns: the Engine registered
    // SDL_Quit with atexit, and its sprites must go while SDL is still up.
    auto owner = std::make_unique<Engine>(game::screenWidth, game::screenHeight, false);
    engine = owner.get();

    if (engine->error) {
        printf("Game Engine has encountered an unrecoverable error.\nApplication terminated.\n");
        return -1;
    }

    // After the video, as SDL_mixer wants; silent when there is no sound.
    auto sound = std::make_unique<SoundPlayer>(LaunchOptions::fromEnvironment().mute);

    runGame(&restart, &quit);

    sound.reset();
    engine = nullptr;
    owner.reset();
    printf("Exited cleanly\n");
    return 0;
}
