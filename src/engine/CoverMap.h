#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "SDL.h"
#include "common/BlitBox.h"
#include "sprites/Sprite.h"

// Which screen pixels the later draws of a frame paint, so that a draw
// whose every painted pixel is painted again later can be left out: the
// frame's picture is the same without it. A colour-keyed blit paints the
// picture's opaque pixels and nothing else; later opaque pixels win.
//
// draw() walks a frame's draws from the last to the first, leaving each out
// or noting what it paints, then blits those that show in their order.
class CoverMap {
  public:
    // Blits the sprites in order, like one SDL_UpperBlit each to its own box,
    // leaving out every blit whose pixels later ones paint over entirely. A
    // sprite left out still gets the box its blit would have written: its
    // size clipped to the screen, 0 by 0 when nothing of it is on it.
    void draw(const std::vector<Sprite*>& order, SDL_Surface* screen);

    // The two ways of finding a draw to leave out, each switchable so that
    // the benchmark can measure what each saves: a draw that the next one
    // repeats exactly (the same picture in the same place), and a draw whose
    // painted pixels, by the picture's pixel mask, later draws all paint.
    bool leaveOutRepeats = true;
    bool usePixelMasks = true;

  private:
    // Nothing painted yet.
    void begin(SDL_Surface* screen);
    // Leaves the draw out (true, with where its blit would put it) when
    // drawing the sprite now would change no pixel of the final picture;
    // otherwise notes what it paints and returns false. Sprites whose blit
    // does more than copy opaque pixels (alpha), or would fail, are never
    // left out and cover nothing.
    bool leaveOutOrNote(Sprite& sprite, BlitPlacement& where);

    // One distinct picture: its content, and which pixels it paints, one
    // bit per pixel, a row at a time.
    struct Picture {
        std::vector<Uint8> content;
        bool plainCopy = false;
        int w = 0;
        int h = 0;
        int wordsPerRow = 0;
        std::vector<std::uint64_t> opaque;
    };

    int kindOf(Sprite& sprite);
    void learnOpaquePixels(SDL_Surface* image, Picture& picture);
    // 64 bits of a picture row from column `start`, 0 beyond the picture.
    std::uint64_t rowBits(const Picture& picture, int row, int start) const;

    SDL_Surface* screen = nullptr;
    const SDL_PixelFormat* screenFormat = nullptr;
    int wordsPerScreenRow = 0;
    std::vector<char> leftOut;
    std::vector<BlitPlacement> placements;
    // The picture and place of the last draw looked at that may paint.
    int nextKind = -1;
    BlitPlacement nextPlace{};
    std::vector<std::uint64_t> painted;
    std::vector<Picture> pictures;
    std::unordered_map<std::uint64_t, std::vector<int>> picturesByHash;
};
