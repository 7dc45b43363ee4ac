#include "shell/Shell.h"

Shell::Shell(const LaunchOptions& options, const PadLayout& layout)
    : options(options), pad(layout) {}

void Shell::openSound() {
    sound = std::make_unique<SoundPlayer>(options.mute);
}

void Shell::hear(GameEvent event) {
    if (sound && sound->isOpen()) {
        sound->hear(event);
    }
}

void Shell::toggleSound() {
    if (sound && sound->isOpen()) {
        sound->toggle();
    }
}

void Shell::restarted() {
    if (sound && sound->isOpen()) {
        sound->restarted();
    }
}

void Shell::frameDone() {
    if (sound && sound->isOpen()) {
        sound->frameDone();
    }
}
