#pragma once

#include <memory>

#include "SDL.h"
#include "common/SurfacePtr.h"

// Anything drawn from a bitmap: a converted, magenta-keyed picture, a
// position and the position box that drawing and collision share.
class Sprite {
  public:
    // A sprite with no picture and no box, at (0, 0), hidden.
    Sprite();
    Sprite(const char* file, int x, int y, bool visible);
    virtual ~Sprite();

    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Swaps the picture for another bitmap and places the sprite anew.
    // Returns true while no error has happened.
    bool setSprite(const char* file, int x, int y);
    // Like setSprite with a surface the caller loaded; takes it over.
    bool setSurface(SDL_Surface* surface, int x, int y);
    // A fresh 0x0 box at (x, y) and the colour key on the picture.
    void setUpSprite(int x, int y);
    // Negative coordinates become 0; there is no upper bound.
    void setPosition(int x, int y);

    SDL_Surface* getImage() const { return image.get(); }
    // The sprite's own box, not a copy: the blit writes the drawn size back
    // into it, and the collision test reads that size later. Null until the
    // sprite is first placed.
    SDL_Rect* getBox() { return box.get(); }
    int getWidth() const { return image ? image->w : -1; }
    int getHeight() const { return image ? image->h : -1; }

    bool error = false;
    int x = 0;
    int y = 0;
    bool visible = false;

  private:
    SurfacePtr image;
    std::unique_ptr<SDL_Rect> box;
};

// Draws a sprite as the game does: one blit of its picture with its own box
// as the destination, so the box takes the drawn size.
void drawSprite(Sprite& sprite, SDL_Surface* screen);

// The box of a sprite placed at (x, y) once its w by h picture is drawn on
// the game's screen, worked out without drawing. A picture that did not
// load (w or h 0) leaves the box 0 by 0.
SDL_Rect drawnBox(int x, int y, int w, int h);
