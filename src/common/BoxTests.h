#pragma once

#include "SDL.h"
#include "common/Constants.h"

// The game's collision test on position boxes, and its two halves.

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

// The collision test: the first box meets the second, or lies on or beyond
// the play field's bound, where it meets everything. Only the first box is
// tested against the bound.
inline bool collides(const SDL_Rect& first, const SDL_Rect& second) {
    return onPlayFieldBound(first) || boxesMeet(first, second);
}
