#include "engine/RepeatedDraws.h"

#include <cstring>

#include "common/BlitBox.h"

namespace {

// A surface's pixels for reading, locked while they are read where SDL asks
// for it: some SDLs keep the picture elsewhere and fill `pixels` only while
// the surface is locked.
class PixelRead {
  public:
    explicit PixelRead(SDL_Surface* surface)
        : surface(surface),
          locked(SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0),
          readable(locked || !SDL_MUSTLOCK(surface)) {}
    ~PixelRead() {
        if (locked) {
            SDL_UnlockSurface(surface);
        }
    }
    PixelRead(const PixelRead&) = delete;
    PixelRead& operator=(const PixelRead&) = delete;

    bool ok() const { return readable && surface->pixels != nullptr; }
    const Uint8* row(int y) const {
        return static_cast<const Uint8*>(surface->pixels) + surface->pitch * y;
    }

  private:
    SDL_Surface* surface;
    bool locked;
    bool readable;
};

// A blit that copies the picture's pixels, keyed or not, and nothing else.
bool plainCopy(const SDL_Surface& image) {
    return image.format->palette == nullptr && (image.flags & (SDL_SRCALPHA | SDL_RLEACCEL)) == 0 &&
           image.locked == 0;
}

// Every sprite's picture is keyed with magenta in its own pixel format
// (Sprite::setUpSprite), so the same format and the same flags give the same
// colour key.
bool blitsAlike(const SDL_Surface& a, const SDL_Surface& b) {
    const SDL_PixelFormat& f = *a.format;
    const SDL_PixelFormat& g = *b.format;
    const Uint32 blitFlags = SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL;
    return a.w == b.w && a.h == b.h && (a.flags & blitFlags) == (b.flags & blitFlags) &&
           f.BitsPerPixel == g.BitsPerPixel && f.Rmask == g.Rmask && f.Gmask == g.Gmask &&
           f.Bmask == g.Bmask && f.Amask == g.Amask;
}

bool samePixels(SDL_Surface* a, SDL_Surface* b) {
    const PixelRead first(a);
    const PixelRead second(b);
    if (!first.ok() || !second.ok()) {
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(a->w) * a->format->BytesPerPixel;
    for (int row = 0; row < a->h; ++row) {
        if (std::memcmp(first.row(row), second.row(row), rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

BlitPlacement placementOf(Sprite& sprite, const SDL_Surface* screen) {
    const SDL_Surface& image = *sprite.getImage();
    return placeBlit(image.w, image.h, screen->clip_rect, *sprite.getBox());
}

}  // namespace

bool repeatsDraw(Sprite& earlier, Sprite& later, const SDL_Surface* screen) {
    SDL_Surface* first = earlier.getImage();
    SDL_Surface* second = later.getImage();
    if (first == nullptr || second == nullptr || earlier.getBox() == nullptr ||
        later.getBox() == nullptr || screen->locked != 0 || !plainCopy(*first) ||
        !plainCopy(*second) || !blitsAlike(*first, *second)) {
        return false;
    }
    const BlitPlacement a = placementOf(earlier, screen);
    const BlitPlacement b = placementOf(later, screen);
    if (a.x != b.x || a.y != b.y || a.w != b.w || a.h != b.h) {
        return false;
    }
    return first == second || samePixels(first, second);
}

void drawLeavingOutRepeats(const std::vector<Sprite*>& order, SDL_Surface* screen) {
    for (std::size_t k = 0; k < order.size(); ++k) {
        Sprite& sprite = *order[k];
        if (k + 1 < order.size() && repeatsDraw(sprite, *order[k + 1], screen)) {
            writeBlitBox(placementOf(sprite, screen), *sprite.getBox());
        } else {
            drawSprite(sprite, screen);
        }
    }
}
