#include "shell/Shell.h"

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
    if (SoundPlayer* player = heard()) {
        player->restarted();
    }
}

void Shell::frameDone() {
    if (SoundPlayer* player = heard()) {
        player->frameDone();
    }
}
