// SDL 1.2's blit, fill and clip rectangle for the browser build. Each blit
// and fill is clipped here as SDL 1.2 clips it and writes back what SDL 1.2
// writes back (a sprite's box gets its size from its blit), then joins a list
// of draws in the module's memory. The web layer's JavaScript (caches.js)
// takes the list and draws it at the end of the frame, or sooner when
// anything needs the canvases as drawn so far: one crossing into JavaScript a
// frame instead of one a draw, and a frame whose list repeats the last one's
// is dropped whole.

#include <algorithm>
#include <array>
#include <cstdint>

#include "SDL.h"
#include "common/BlitBox.h"

extern "C" {
// caches.js: where the list is (told once), and that it is full (the list is
// drawn and emptied before this returns).
void web_draws_attach(std::int32_t* list, int capacity);
void web_draws_full();
}

namespace {

// A draw is nine numbers: its kind, then
//   blit: source, x, y, w, h (already clipped), target, x, y
//   fill: target, x, y, w, h (already clipped), colour, whole surface, 0
constexpr int drawSize = 9;
constexpr std::int32_t blitDraw = 1;
constexpr std::int32_t fillDraw = 2;
// Far more than a frame's draws: the tiles are 260.
constexpr int drawCapacity = 2048;

// One list for this frame and the last: each draw is compared with the one
// at its place in the list, still the last frame's, as it is made, and
// written over it only where it differs, so that the frame's end knows at
// once whether the frame repeats the last one, and a frame standing still
// only reads the list.
struct DrawList {
    // caches.js reads and writes these three, in this order, at the start.
    std::int32_t count = 0;      // numbers in use; emptied by setting it to 0
    std::int32_t lastCount = 0;  // numbers the last frame's list had
    std::int32_t differs = 0;    // this frame's draws so far differ from the last frame's
    std::array<std::int32_t, drawCapacity * drawSize> numbers{};
};

DrawList drawList;
bool attached = false;

// The draw being made, filled by the caller and then passed to add().
using Draw = std::array<std::int32_t, drawSize>;

void add(const Draw& draw) {
    if (!attached) {
        attached = true;
        web_draws_attach(&drawList.count, drawCapacity * drawSize);
    }
    if (drawList.count + drawSize > drawCapacity * drawSize) {
        web_draws_full();
    }
    std::int32_t* at = drawList.numbers.data() + drawList.count;
    if (drawList.count + drawSize > drawList.lastCount ||
        !std::equal(draw.begin(), draw.end(), at)) {
        drawList.differs = 1;
        std::copy(draw.begin(), draw.end(), at);
    }
    drawList.count += drawSize;
}

std::int32_t address(const SDL_Surface* surface) {
    return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(surface));
}

SDL_Rect wholeOf(const SDL_Surface* surface) {
    return {0, 0, surface->w, surface->h};
}

// SDL 1.2's SDL_IntersectRect: the common part, and whether there is one.
bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& common) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    common = {left, top, std::max(0, right - left), std::max(0, bottom - top)};
    return common.w > 0 && common.h > 0;
}

}  // namespace

extern "C" int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst,
                             SDL_Rect* dstrect) {
    if (src == nullptr || dst == nullptr) {
        SDL_SetError("SDL_UpperBlit: passed a NULL surface");
        return -1;
    }
    if (src->locked != 0 || dst->locked != 0) {
        SDL_SetError("Surfaces must not be locked during blit");
        return -1;
    }
    SDL_Rect at = dstrect != nullptr ? *dstrect : SDL_Rect{0, 0, 0, 0};
    int sx = 0;
    int sy = 0;
    int w = src->w;
    int h = src->h;
    if (srcrect != nullptr) {
        // The source rectangle is cut to the picture first, moving the
        // destination with its start.
        sx = srcrect->x;
        sy = srcrect->y;
        w = srcrect->w;
        h = srcrect->h;
        if (sx < 0) {
            w += sx;
            at.x -= sx;
            sx = 0;
        }
        if (sy < 0) {
            h += sy;
            at.y -= sy;
            sy = 0;
        }
        w = std::min(w, src->w - sx);
        h = std::min(h, src->h - sy);
    }
    const BlitPlacement placed = placeBlit(w, h, dst->clip_rect, at);
    if (dstrect != nullptr) {
        writeBlitBox(placed, *dstrect);
    }
    if (placed.drawn()) {
        add({blitDraw, address(src), sx + placed.pictureX, sy + placed.pictureY, placed.w, placed.h,
             address(dst), placed.x, placed.y});
    }
    return 0;
}

// The rectangle (the whole surface when null) is cut to the clip rectangle,
// and the part filled is written back into it.
extern "C" int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) {
    if (dst == nullptr) {
        SDL_SetError("SDL_FillRect: passed a NULL surface");
        return -1;
    }
    SDL_Rect filled = dst->clip_rect;
    if (rect != nullptr) {
        const bool any = intersect(*rect, dst->clip_rect, filled);
        *const_cast<SDL_Rect*>(rect) = filled;
        if (!any) {
            return 0;
        }
    }
    const SDL_Rect whole = wholeOf(dst);
    const bool wholeFilled =
        filled.x == whole.x && filled.y == whole.y && filled.w == whole.w && filled.h == whole.h;
    add({fillDraw, address(dst), filled.x, filled.y, filled.w, filled.h,
         static_cast<std::int32_t>(color), wholeFilled, 0});
    return 0;
}

// Every surface is a canvas in the same 32-bit RGBA format.
extern "C" Uint32 SDL_MapRGB(const SDL_PixelFormat* /*format*/, Uint8 r, Uint8 g, Uint8 b) {
    return 0xff000000u | static_cast<Uint32>(b) << 16 | static_cast<Uint32>(g) << 8 | r;
}

// The clip rectangle lives in the surface, as in SDL 1.2 (the web layer
// sets it to the whole surface when a surface is made).
extern "C" SDL_bool SDL_SetClipRect(SDL_Surface* surface, const SDL_Rect* rect) {
    if (surface == nullptr) {
        return SDL_FALSE;
    }
    const SDL_Rect whole = wholeOf(surface);
    if (rect == nullptr) {
        surface->clip_rect = whole;
        return SDL_TRUE;
    }
    return intersect(*rect, whole, surface->clip_rect) ? SDL_TRUE : SDL_FALSE;
}

extern "C" void SDL_GetClipRect(SDL_Surface* surface, SDL_Rect* rect) {
    if (surface != nullptr && rect != nullptr) {
        *rect = surface->clip_rect;
    }
}
