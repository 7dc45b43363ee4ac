#include "common/BlitBox.h"

#include "common/Constants.h"

namespace {

// One axis of the clip, as SDL_UpperBlit clips it: the part before the clip
// is cut off the start (and off the picture), the part after it off the end.
void clipAxis(int& at, int& length, int& pictureAt, int clipStart, int clipLength) {
    const int before = clipStart - at;
    if (before > 0) {
        length -= before;
        at += before;
        pictureAt += before;
    }
    const int after = at + length - clipStart - clipLength;
    if (after > 0) {
        length -= after;
    }
}

}  // namespace

BlitPlacement placeBlit(int w, int h, const SDL_Rect& clip, const SDL_Rect& box) {
    BlitPlacement where{box.x, box.y, w, h, 0, 0};
    clipAxis(where.x, where.w, where.pictureX, clip.x, clip.w);
    clipAxis(where.y, where.h, where.pictureY, clip.y, clip.h);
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
