/*
 * Translates in two steps: a layout turns a library's button number into a named button, and
 * padCommandOf turns the name into a command. Only the first step differs between libraries, so a
 * change of controls belongs in padCommandOf and a new numbering in a layout.
 */
#include "shell/PadLayout.h"

#include "shell/LaunchOptions.h"
#include "shell/PadPlatform.h"

PlayCommand padCommandOf(PadButton button) {
    switch (button) {
        case PadButton::A:
            return PlayCommand::Fire;
        case PadButton::X:
            return PlayCommand::Arm;
        case PadButton::B:
            return PlayCommand::Heal;
        case PadButton::Y:
            return PlayCommand::Items;
        case PadButton::LeftBumper:
            return PlayCommand::Key;
        case PadButton::RightBumper:
            return PlayCommand::Revive;
        case PadButton::Back:
            return PlayCommand::Restart;
        case PadButton::Up:
        case PadButton::Down:
        case PadButton::Left:
        case PadButton::Right:
            return PlayCommand::Walk;
        // Start is a known button without a command, so it ends as None.
        case PadButton::Start:
            break;
    }
    return PlayCommand::None;
}

// Button numbers in PadButton order:
//                    A  B  X  Y  LB  RB  Back Start Up  Down Left Right
PadLayout PadLayout::xpad() {
    return PadLayout{"xpad", {0, 1, 2, 3, 4, 5, 6, 7, -1, -1, -1, -1}, true, 0, 1};
}

PadLayout PadLayout::gameController() {
    return PadLayout{"game controller", {0, 1, 2, 3, 9, 10, 4, 6, 11, 12, 13, 14}, false, 0, 1};
}

PadLayout PadLayout::browserStandard() {
    return PadLayout{"standard", {0, 1, 2, 3, 4, 5, 8, 9, 12, 13, 14, 15}, false, 0, 1};
}

PadLayout PadLayout::forLibrary(const SDL_version& linked) {
    // Asked before the version, which does not matter where the numbering is standard.
    if (padplatform::standardNumbering()) {
        return browserStandard();
    }
    return isSdl12Compat(linked) ? gameController() : xpad();
}

bool PadLayout::buttonOf(Uint8 number, PadButton* button) const {
    for (int i = 0; i < padButtonCount; ++i) {
        // A -1 entry never matches, as a Uint8 is not negative. Number 9 is LeftBumper for
        // gameController but nothing for xpad.
        if (buttons[i] == number) {
            *button = static_cast<PadButton>(i);
            return true;
        }
    }
    return false;
}
