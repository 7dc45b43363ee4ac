#pragma once

#include <memory>

#include "SDL.h"
#include "shell/PadLayout.h"

// The held state of the first pad: which buttons and d-pad directions are
// down and where the left stick stands. It is learned from the pad's events
// only (axis, hat and button), never by asking the device, so events pushed
// into SDL's queue drive it exactly as a pad would. It lives in the Shell
// for the whole game; handleEvents itself keeps nothing between frames.
class Gamepad {
  public:
    explicit Gamepad(const PadLayout& layout);

    // Opens the first pad the library lists, if there is one, so that its
    // events arrive. Silent either way: without a pad the game hears only
    // the keyboard.
    void openFirstPad();
    bool isOpen() const { return device != nullptr; }

    // Once a frame, before the events. In the browser a pad shows only once
    // a button was pressed and can leave at any time: this opens it when it
    // appears and lets go of everything it held when it leaves. SDL 1.2 on
    // the desktop tells nothing of either, so there it does nothing.
    void followDevice();

    // Learns from one event of the first pad (events of other pads and of
    // other kinds change nothing) and gives the command a button press
    // starts at once, or None. A button already down gives nothing again.
    PlayCommand learn(const SDL_Event& event);

    // Once a frame, after the events: true in the one frame in which Back
    // has been held for padRestartHoldFrames frames.
    bool restartDue();

    // Whether the d-pad or the stick holds this Direction.
    bool holds(int direction) const;

    // Forgets everything held, as if every button were let go and the stick
    // centred (the pad left).
    void releaseAll();
    // Forgets the directions held (d-pad and stick) until the pad's next
    // events: an arrow key was pressed. SDL 1.2 tells nothing of a pad that
    // was unplugged, so this is what stops a walk it left behind.
    void releaseWalk();

    // The stick walks once it is pushed this far from the centre, and stops
    // once it comes back nearer than stickRelease.
    static constexpr int stickPress = 16384;
    static constexpr int stickRelease = 8192;

  private:
    void learnAxis(int axis, int value);
    // The browser's SDL sends no event for what was already held when the
    // pad was opened (the press that showed it to the page): that is taken
    // from the pad once, as held, with no command run.
    void learnHeldAtOpening();
    int stickDirection() const;

    struct JoystickCloser {
        void operator()(SDL_Joystick* joystick) const { SDL_JoystickClose(joystick); }
    };

    PadLayout layout;
    std::unique_ptr<SDL_Joystick, JoystickCloser> device;
    bool down[padButtonCount] = {};
    bool hat[4] = {};
    int axisValue[2] = {};
    // Per stick axis: -1 or +1 while it walks that way, 0 at rest.
    int axisWay[2] = {};
    // The stick axis that walks (0 across, 1 up and down), or -1.
    int dominant = -1;
    int backFrames = 0;
};
