#pragma once

class Engine;

// The one program-wide Engine. Only main and handleEvents use it.
extern Engine* engine;

// Turns this frame's events into the loop flags and player commands, then
// moves the player by at most one held arrow (up, down, left, right).
void handleEvents(bool* restart, bool* quit);
