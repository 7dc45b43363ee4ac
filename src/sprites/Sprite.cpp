/*
 * Loads bitmaps, converts them to the display's format, keys out magenta and keeps a position box
 * in step with x and y. The constructor, setSprite and setSurface hand over to setUpSprite, which
 * needs the new image already stored. The error flag is not cleared here, so after one failure
 * later setSprite and setSurface calls change neither picture nor place.
 */
#include "sprites/Sprite.h"

#include <cstdio>

#include "common/BlitBox.h"
#include "sprites/BitmapFile.h"

namespace {

// The picture in the display's pixel format, or null. SDL 1.2 crashes when
// asked to convert before a video mode is set, so that counts as a failed
// conversion.
SurfacePtr toDisplayFormat(SDL_Surface* loaded) {
    if (SDL_GetVideoSurface() == nullptr) {
        return nullptr;
    }
    return SurfacePtr(SDL_DisplayFormat(loaded));
}

}  // namespace

Sprite::Sprite() = default;

Sprite::Sprite(const char* file, int x, int y, bool visible) {
    SurfacePtr loaded = loadBitmap(file);
    if (!loaded) {
        printf("Sprite Constructor: Unable to load bitmap: %s\n", SDL_GetError());
        error = true;
    } else {
        image = toDisplayFormat(loaded.get());
    }
    this->visible = visible;
    setUpSprite(x, y);
}

Sprite::~Sprite() = default;

bool Sprite::setSprite(const char* file, int x, int y) {
    if (!error) {
        SurfacePtr loaded = loadBitmap(file);
        if (!loaded) {
            printf("SetSprite: Unable to load bitmap: %s\n", SDL_GetError());
            error = true;
        } else {
            image = toDisplayFormat(loaded.get());
        }
        setUpSprite(x, y);
    }
    printf("Setting sprite: %s\n", file);
    printf("SpriteError = %d...%d\n", error ? 1 : 0, 1);
    return !error;
}

bool Sprite::setSurface(SDL_Surface* surface, int x, int y) {
    // Owned before the error test, so the surface is released even when the sprite does not use
    // it.
    SurfacePtr given(surface);
    if (!error) {
        if (!given) {
            error = true;
        } else {
            image = toDisplayFormat(given.get());
            setUpSprite(x, y);
        }
    }
    return !error;
}

void Sprite::setUpSprite(int x, int y) {
    // Replaces the old box, so a pointer from an earlier getBox() no longer holds.
    box = std::make_unique<SDL_Rect>();
    setPosition(x, y);
    if (image) {
        // The key belongs to the surface, so each new picture needs it set again, in that
        // picture's own pixel format.
        Uint32 magenta = SDL_MapRGB(image->format, 255, 0, 255);
        if (SDL_SetColorKey(image.get(), SDL_SRCCOLORKEY, magenta) != 0) {
            printf("Sprite setUpSprite: Unable to set transparency: %s\n", SDL_GetError());
            error = true;
        }
    } else {
        error = true;
    }
}

void Sprite::setPosition(int x, int y) {
    if (x < 0) {
        x = 0;
    }
    if (y < 0) {
        y = 0;
    }
    if (!box) {
        box = std::make_unique<SDL_Rect>();
    }
    // Only the box is narrowed to 16 bits: x = 40000 gives -25536 here while this->x keeps 40000.
    box->x = static_cast<Sint16>(x);
    box->y = static_cast<Sint16>(y);
    this->x = x;
    this->y = y;
}

void drawSprite(Sprite& sprite, SDL_Surface* screen) {
    SDL_UpperBlit(sprite.getImage(), nullptr, screen, sprite.getBox());
}

SDL_Rect drawnBox(int x, int y, int w, int h) {
    Sprite placed;
    // Goes through setPosition for its clamping: x = -5 yields a box at 0.
    placed.setPosition(x, y);
    SDL_Rect box = *placed.getBox();
    if (w > 0 && h > 0) {
        writeBlitBox(placeBlit(w, h, screenClip(), box), box);
    }
    return box;
}
