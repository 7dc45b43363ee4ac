#pragma once

#include "SDL.h"
#include "common/Constants.h"

// The two halves of the game's collision test, on position boxes.

// A box whose corner lies on or beyond the play field's bound.
inline bool onPlayFieldBound(const SDL_Rect& box) {
    return box.x <= 0 || box.x >= game::playFieldWidth || box.y <= 0 ||
           box.y >= game::playFieldHeight;
}

// Whether two boxes meet. Edges are inclusive: boxes that only touch meet.
// The sums are formed in int, so nothing wraps at 16 bits.
inline bool boxesMeet(const SDL_Rect& first, const SDL_Rect& second) {
    return !(first.x > second.x + second.w || first.x + first.w < second.x ||
             first.y > second.y + second.h || first.y + first.h < second.y);
}
