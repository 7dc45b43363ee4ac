/*
 * Here the launch options alone decide on the band and on Ctrl+N.
 */
#include "shell/PlayersMode.h"

namespace playersmode {

bool bandShown(bool asked) {
    return asked;
}

bool newGameAllowed(bool asked) {
    return asked;
}

std::string newGameWay() {
    return "Ctrl+N starts a new game, the world afresh.";
}

}  // namespace playersmode
