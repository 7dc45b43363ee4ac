/*
 * Passes each game event, restart and finished frame on to the band, the sound or both. Calls for
 * the sound go through heard, so they do nothing before openSound or when the sound did not open.
 */
#include "shell/Shell.h"

#include "engine/Engine.h"
#include "shell/PlayersMode.h"

Shell::Shell(const LaunchOptions& options, const PadLayout& layout)
    : options(options), pad(layout) {}

void Shell::openSound() {
    sound = std::make_unique<SoundPlayer>(options.mute);
}

SoundPlayer* Shell::heard() const {
    return sound && sound->isOpen() ? sound.get() : nullptr;
}

void Shell::hear(GameEvent event) {
    if (SoundPlayer* player = heard()) {
        player->hear(event);
    }
}

void Shell::toggleSound() {
    if (SoundPlayer* player = heard()) {
        player->toggle();
    }
}

void Shell::restarted() {
    band.restarted();
    if (SoundPlayer* player = heard()) {
        player->restarted();
    }
}

void Shell::frameDone() {
    band.frameDone();
    if (SoundPlayer* player = heard()) {
        player->frameDone();
    }
}

void Shell::heardWords(const std::string& words) {
    band.heard(words);
}

void Shell::drawBand(const Engine& game) {
    // The band reads the player, so without one it is not drawn.
    if (playersmode::bandShown(options.hud) && game.player != nullptr) {
        band.draw(game.screen, *game.player, playersmode::newGameWay());
    }
}

bool Shell::newGameAllowed() const {
    return playersmode::newGameAllowed(options.hud);
}

// Reading clears the request, so one Ctrl+N starts one new game.
bool Shell::takeNewGame() {
    const bool asked = newGameAsked;
    newGameAsked = false;
    return asked;
}

// The sound restarts as it does for R; only the band is told the difference.
void Shell::newGame() {
    band.newGame();
    if (SoundPlayer* player = heard()) {
        player->restarted();
    }
}
