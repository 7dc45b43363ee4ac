#pragma once

#include <string>

// Where the player's mode comes from. Each build brings its own answers:
// the desktop's are in src/shell/PlayersMode.cpp (the launcher's --hud, read
// at start), the browser's in the web layer (src/web/WebPlayersMode.cpp: the
// page's "Status in the game" control, which the player may switch while
// the game runs, and its "New game" button).
namespace playersmode {

// Whether the band under the play field is drawn this frame; `asked` is
// what the launch options asked for.
bool bandShown(bool asked);

// Whether Ctrl+N starts a new game.
bool newGameAllowed(bool asked);

// How the player starts a new game here, as the band says it.
std::string newGameWay();

}  // namespace playersmode
