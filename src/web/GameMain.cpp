// The game's main in the page (replaces src/shell/main.cpp in the browser
// build): the same start and end (GameSession), and between them the frame
// loop's turns (nextTurn), each called by the browser as a task of its own
// (frames.js), paced as the desktop's loop paces its frames. Each turn
// returns to the browser: the game never waits inside a frame.

#include <emscripten.h>

#include "shell/GameLoop.h"
#include "shell/GameSession.h"
#include "shell/Timer.h"

extern "C" {
// frames.js: calls web_game_turn until the game is over.
void web_game_frames();
}

namespace {

// The loop's state between its turns.
GameSession session;
Timer fpsTimer;
bool restart = false;
bool quit = false;

}  // namespace

// One turn of the loop: the milliseconds until the next. Once the game is
// over it ends as main ends on the desktop, with the exit handlers and the
// page told (Module.onExit), and does not return.
extern "C" EMSCRIPTEN_KEEPALIVE int web_game_turn() {
    const int delay = nextTurn(fpsTimer, &restart, &quit);
    if (delay < 0) {
        emscripten_force_exit(session.finish());
    }
    return delay;
}

int main(int, char**) {
    if (!session.start()) {
        return -1;
    }
    web_game_frames();
    // The frames go on after main: the runtime stays up until the last.
    emscripten_exit_with_live_runtime();
}
