#pragma once

#include "SDL.h"

// Where SDL 1.2's blit of a whole w by h picture lands: the destination box
// clipped to the target's clip rectangle, step for step as SDL_UpperBlit
// clips it, and the part of the picture that lands there. A sprite's box is
// the destination of its blit, so this is also the box drawing gives it.
struct BlitPlacement {
    int x;
    int y;
    int w;
    int h;
    int pictureX;
    int pictureY;

    // SDL draws nothing when w or h is 0 or less.
    bool drawn() const { return w > 0 && h > 0; }
};

BlitPlacement placeBlit(int w, int h, const SDL_Rect& clip, const SDL_Rect& box);

// What the blit writes back into its destination box: the clipped place and
// size, and 0 by 0 when nothing is drawn.
void writeBlitBox(const BlitPlacement& placement, SDL_Rect& box);

// The whole of the game's screen, the clip rectangle of every sprite's blit.
SDL_Rect screenClip();
