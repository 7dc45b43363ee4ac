/*
 * Runs the game only if the session starts; finish() supplies the exit code.
 */
#include "shell/GameLoop.h"
#include "shell/GameSession.h"

int main(int, char**) {
    GameSession session;
    if (!session.start()) {
        return -1;
    }
    bool restart = false;
    bool quit = false;
    runGame(&restart, &quit);
    return session.finish();
}
