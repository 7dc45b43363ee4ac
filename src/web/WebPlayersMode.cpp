// The player's mode in the page (replaces src/shell/PlayersMode.cpp in the
// browser build): the band shows while the page's "Status in the game"
// control is on (Module.statusInGame, which the player may switch while the
// game runs), and the page's "New game" button, which presses Ctrl+N for the
// player, always starts a new game (the browser keeps Ctrl+N itself).

#include <emscripten.h>

#include "shell/PlayersMode.h"

// clang-format off
EM_JS(int, web_status_in_game, (), {
    return Module['statusInGame'] ? 1 : 0;
});
// clang-format on

namespace playersmode {

bool bandShown(bool asked) {
    return asked || web_status_in_game() != 0;
}

bool newGameAllowed(bool) {
    return true;
}

std::string newGameWay() {
    return "The New game button starts the world afresh.";
}

}  // namespace playersmode
