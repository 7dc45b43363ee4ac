#pragma once

class Timer;

// How long to sleep after a frame that took `elapsed` milliseconds: the rest
// of the 25 ms budget, or nothing for a frame that used it all.
int frameDelay(int elapsed);

// One frame in the loop's order: input, update, clear, tiles, sprites, the
// band of the player's mode (when the shell shows it), flip.
void playFrame(bool* restart, bool* quit);

// What the loop does once a frame ended with `restart` set: unless quitting,
// a new game when the shell asked for one, else the restart.
void startAgain(bool* restart, bool* quit);

// Runs frames, paced to 25 ms, until quit; restarts the game on request, or
// starts a new one when the shell asks (Ctrl+N). A new game that cannot
// start leaves the Engine's error set, and the loop ends.
void runGame(bool* restart, bool* quit);

// One turn of runGame's loop, for a main whose frames the system calls one
// at a time: the restart or new game the frame before asked for, then the
// next frame, timed with `fpsTimer`. The milliseconds to wait before the
// next turn, or -1, with no frame played, once the game is over.
int nextTurn(Timer& fpsTimer, bool* restart, bool* quit);
