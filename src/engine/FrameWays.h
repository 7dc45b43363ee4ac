#pragma once

// How a frame finds what meets what and how it draws. The game plays the
// fast ways; the plain ways test every bad guy, person and tile in turn and
// blit every sprite. Both give the same game, down to the collision
// indicator, the console, every box and every pixel: the plain ways are the
// reference the tests prove the fast ones against, and what the benchmarks
// measure them against. An Engine is built with its ways and keeps them.
struct FrameWays {
    // Through indexes of the area's living bad guys, its people and the
    // tile layout (IndexedCrowdChecks), or plainly (PlainCrowdChecks).
    bool indexedChecks = true;
    // Leaving out a draw the next one repeats (RepeatedDraws.h).
    bool leaveOutRepeats = true;
};
