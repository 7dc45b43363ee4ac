/*
 * Keeps what is held on pad 0 in a few arrays, filled by learn from events and, when followDevice
 * opens a pad, once from the device itself. A button press returns its command at once; walking is
 * asked for through holds instead, and Restart through restartDue. Each restartDue call counts as
 * one frame of holding Back, so it must run once a frame. Stick values pass through learnAxis,
 * which settles on at most one walking axis.
 */
#include "shell/Gamepad.h"

#include <cstdlib>
#include <initializer_list>

#include "common/GameCodes.h"
#include "shell/PadPlatform.h"

namespace {

// Zero counts as positive, but learnAxis settles zero by its distance before it asks.
int wayOf(int value) {
    return value < 0 ? -1 : 1;
}

}  // namespace

Gamepad::Gamepad(const PadLayout& layout) : layout(layout) {}

void Gamepad::openFirstPad() {
    if (device != nullptr) {
        return;
    }
    // A failure leaves device null, so a later call tries again.
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
        return;
    }
    if (SDL_NumJoysticks() < 1) {
        return;
    }
    device.reset(SDL_JoystickOpen(0));
    if (device != nullptr) {
        SDL_JoystickEventState(SDL_ENABLE);
    }
}

void Gamepad::followDevice() {
    if (!padplatform::padsComeAndGo()) {
        return;
    }
    // The browser's SDL counts the buttons of a pad that is still there.
    if (device != nullptr && SDL_JoystickNumButtons(device.get()) == 0) {
        // With device null again, the block below looks for another pad in this same call.
        device.reset();
        releaseAll();
    }
    if (device == nullptr) {
        openFirstPad();
        if (device != nullptr) {
            learnHeldAtOpening();
        }
    }
}

void Gamepad::learnHeldAtOpening() {
    for (int i = 0; i < padButtonCount; ++i) {
        // A layout whose d-pad is a hat has -1 here, which is no button to ask for.
        if (layout.buttons[i] >= 0 && SDL_JoystickGetButton(device.get(), layout.buttons[i])) {
            down[i] = true;
        }
    }
    learnAxis(0, SDL_JoystickGetAxis(device.get(), layout.stickX));
    learnAxis(1, SDL_JoystickGetAxis(device.get(), layout.stickY));
}

PlayCommand Gamepad::learn(const SDL_Event& event) {
    switch (event.type) {
        case SDL_JOYAXISMOTION:
            if (event.jaxis.which == 0) {
                if (event.jaxis.axis == layout.stickX) {
                    learnAxis(0, event.jaxis.value);
                } else if (event.jaxis.axis == layout.stickY) {
                    learnAxis(1, event.jaxis.value);
                }
            }
            return PlayCommand::None;
        case SDL_JOYHATMOTION:
            // The value is a set of bits, so a diagonal holds two directions at once.
            if (event.jhat.which == 0 && event.jhat.hat == 0 && layout.dpadIsHat) {
                hat[UP] = (event.jhat.value & SDL_HAT_UP) != 0;
                hat[DOWN] = (event.jhat.value & SDL_HAT_DOWN) != 0;
                hat[LEFT] = (event.jhat.value & SDL_HAT_LEFT) != 0;
                hat[RIGHT] = (event.jhat.value & SDL_HAT_RIGHT) != 0;
            }
            return PlayCommand::None;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP: {
            PadButton button{};
            if (event.jbutton.which != 0 || !layout.buttonOf(event.jbutton.button, &button)) {
                return PlayCommand::None;
            }
            bool& held = down[static_cast<int>(button)];
            const bool pressed = event.type == SDL_JOYBUTTONDOWN;
            const bool wasHeld = held;
            held = pressed;
            // Both press and release start the count afresh, so two short holds never add up to
            // one restart.
            if (button == PadButton::Back) {
                backFrames = 0;
            }
            if (!pressed || wasHeld) {
                return PlayCommand::None;
            }
            // Walk and Restart depend on how long the button stays down, so the press itself runs
            // neither.
            const PlayCommand command = padCommandOf(button);
            return command == PlayCommand::Walk || command == PlayCommand::Restart
                       ? PlayCommand::None
                       : command;
        }
        default:
            return PlayCommand::None;
    }
}

bool Gamepad::restartDue() {
    // Once the count reaches the limit it stays there, so one long hold restarts once: with a
    // limit of 20, the 20th call gives true and the 21st false.
    if (!down[static_cast<int>(PadButton::Back)] || backFrames >= padRestartHoldFrames) {
        return false;
    }
    ++backFrames;
    return backFrames == padRestartHoldFrames;
}

bool Gamepad::holds(int direction) const {
    // Indexed by direction, as hat is, so this order must match the values of UP, DOWN, LEFT and
    // RIGHT.
    static constexpr PadButton dpad[] = {PadButton::Up, PadButton::Down, PadButton::Left,
                                         PadButton::Right};
    return hat[direction] || down[static_cast<int>(dpad[direction])] ||
           stickDirection() == direction;
}

void Gamepad::releaseAll() {
    for (bool& held : down) {
        held = false;
    }
    backFrames = 0;
    releaseWalk();
}

void Gamepad::releaseWalk() {
    for (PadButton direction :
         {PadButton::Up, PadButton::Down, PadButton::Left, PadButton::Right}) {
        down[static_cast<int>(direction)] = false;
    }
    for (bool& held : hat) {
        held = false;
    }
    axisValue[0] = axisValue[1] = 0;
    axisWay[0] = axisWay[1] = 0;
    dominant = -1;
}

void Gamepad::learnAxis(int axis, int value) {
    axisValue[axis] = value;
    const int distance = std::abs(value);
    // Between the two limits the axis keeps its state, so a stick near one limit does not flicker.
    // From rest, 10000 does nothing; after 20000 it still walks at 10000 and stops at 8000. A jump
    // from 20000 to -10000 stops it too, as the sign changed short of a full press.
    if (distance >= stickPress) {
        axisWay[axis] = wayOf(value);
    } else if (distance < stickRelease || wayOf(value) != axisWay[axis]) {
        axisWay[axis] = 0;
    }
    // The walking axis keeps walking until the other one is pushed further.
    const int other = 1 - axis;
    auto walks = [this](int a) { return axisWay[a] != 0; };
    auto further = [this](int a, int b) { return std::abs(axisValue[a]) > std::abs(axisValue[b]); };
    // With across at 20000, up and down takes over at 25000 but not at 18000 or at an equal 20000.
    if (dominant >= 0 && walks(dominant) &&
        !(walks(1 - dominant) && further(1 - dominant, dominant))) {
        return;
    }
    if (walks(axis) && (!walks(other) || !further(other, axis))) {
        dominant = axis;
    } else if (walks(other)) {
        dominant = other;
    } else {
        dominant = -1;
    }
}

// A dominant axis has a nonzero axisWay, since learnAxis picks only a walking axis and releaseWalk
// clears both together.
int Gamepad::stickDirection() const {
    if (dominant == 0) {
        return axisWay[0] < 0 ? LEFT : RIGHT;
    }
    if (dominant == 1) {
        return axisWay[1] < 0 ? UP : DOWN;
    }
    return -1;
}
