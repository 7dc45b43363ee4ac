#pragma once

#include <string>
#include <vector>

#include "SDL.h"

// The table of blits in tests/blit_cases.txt, and one blit of it run through
// the SDL at hand: the desktop's in the in-process suite, the browser's in
// the browser build's blit check (tests/web).
namespace blitcases {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct Case {
    std::string name;
    int pictureW = 0, pictureH = 0;
    bool hasSource = false;
    Rect source;
    bool hasClip = false;
    Rect clip;
    int atX = 0, atY = 0;
    Rect box;
    int fromX = 0, fromY = 0;
};

// The table's cases; empty with `error` set when a line cannot be read.
std::vector<Case> read(const std::string& file, std::string& error);

struct Outcome {
    int result = 0;              // SDL_UpperBlit's
    Rect box;                    // what it wrote back
    int fromX = -1, fromY = -1;  // the picture's pixel at the box's top left
    // Empty when the screen shows the picture, copied straight, exactly on
    // the box and the ground everywhere else; else the first pixel that
    // does not.
    std::string pixels;
};

// Blits a picture whose every pixel tells its own position onto `screen`
// (32 bits a pixel, 1024 by 768, its ground filled afresh) as the case says.
Outcome run(SDL_Surface* screen, const Case& blit);

}  // namespace blitcases
