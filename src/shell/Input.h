#pragma once

class Engine;

// The one program-wide Engine. Only main and handleEvents use it.
extern Engine* engine;

// Turns this frame's events into the loop flags and player commands, then
// moves the player by at most one held arrow (up, down, left, right). With
// a `gamepad` (Gamepad.h), its events update its held state and its presses
// run the same commands; a direction held by the arrows or by the pad is one
// walk, in the same order. F11 toggles fullscreen where the library can.
void handleEvents(bool* restart, bool* quit);
