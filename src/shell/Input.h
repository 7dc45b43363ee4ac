#pragma once

class Engine;
class Shell;

// The program's two pointers: the one Engine, and the shell's state beside
// it (Shell.h). main sets them for the run of the game, and the frame loop
// (GameLoop.h) and handleEvents use them; a test or a benchmark sets its
// own. Without a shell the game hears the keyboard only and plays silently.
extern Engine* engine;
extern Shell* shell;

// Turns this frame's events into the loop flags and player commands, then
// moves the player by at most one held arrow (up, down, left, right). With
// a shell, the pad's events update its held state and its presses run the
// same commands; a direction held by the arrows or by the pad is one walk,
// in the same order. F11 toggles fullscreen where the library can.
void handleEvents(bool* restart, bool* quit);
