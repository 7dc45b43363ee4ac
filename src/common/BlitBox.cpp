#include "common/BlitBox.h"

#include "common/Constants.h"

BlitPlacement placeBlit(int w, int h, const SDL_Rect& clip, const SDL_Rect& box) {
    BlitPlacement where{box.x, box.y, w, h, 0, 0};
    int d = clip.x - where.x;
    if (d > 0) {
        where.w -= d;
        where.x += d;
        where.pictureX += d;
    }
    d = where.x + where.w - clip.x - clip.w;
    if (d > 0) {
        where.w -= d;
    }
    d = clip.y - where.y;
    if (d > 0) {
        where.h -= d;
        where.y += d;
        where.pictureY += d;
    }
    d = where.y + where.h - clip.y - clip.h;
    if (d > 0) {
        where.h -= d;
    }
    return where;
}

void writeBlitBox(const BlitPlacement& placement, SDL_Rect& box) {
    box.x = static_cast<Sint16>(placement.x);
    box.y = static_cast<Sint16>(placement.y);
    if (placement.drawn()) {
        box.w = static_cast<Uint16>(placement.w);
        box.h = static_cast<Uint16>(placement.h);
    } else {
        box.w = 0;
        box.h = 0;
    }
}

SDL_Rect screenClip() {
    return {0, 0, game::screenWidth, game::screenHeight};
}
