#pragma once

#include <vector>

#include "SDL.h"
#include "sprites/Sprite.h"

// Blits a frame's sprites in order, like one SDL_UpperBlit each to its own
// box, but leaves out every draw that the next draw repeats exactly: the
// same picture (size, pixel format, colour key and pixels) placed the same,
// which paints every pixel this one would, over it, so the frame's picture
// is the same without it. A crowd standing on one spot is drawn once. A
// sprite left out still gets the box its blit would have written: its size
// clipped to the screen, 0 by 0 when nothing of it is on it.
void drawLeavingOutRepeats(const std::vector<Sprite*>& order, SDL_Surface* screen);

// Whether drawing `later` right after `earlier` repeats it exactly, so that
// `earlier` can be left out. Pictures blitted with more than a plain copy of
// their opaque pixels (alpha, run-length encoding, a palette), or that a
// blit cannot draw now (a locked surface), never count as repeated.
bool repeatsDraw(Sprite& earlier, Sprite& later, const SDL_Surface* screen);
