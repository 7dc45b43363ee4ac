/*
 * Draws sprites in order while skipping blits that would leave no trace on the finished picture. A
 * first walk goes from the front sprite to the back one and marks the pixels each will paint in a
 * screen bitmap, one bit per pixel; a sprite that adds no new pixel is left out. A second walk
 * draws the rest from back to front. Sprites with equal pictures share one kind, whose opaque
 * pixels are learned once. A picture not known to be a plain copy is drawn and hides nothing.
 */
#include "engine/CoverMap.h"

#include <algorithm>
#include <cstring>

#include "common/SurfacePtr.h"

namespace {

constexpr int wordBits = 64;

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
        // Unlocks only what this object locked, so that a failed lock is not undone.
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

// What makes two pictures blit alike: size, pixel format, colour key and
// the pixels themselves. False when the pixels cannot be read.
bool contentOf(SDL_Surface* image, Uint32 colourKey, std::vector<Uint8>& content) {
    const PixelRead read(image);
    if (!read.ok()) {
        return false;
    }
    const SDL_PixelFormat& format = *image->format;
    // The header keeps pictures apart whose pixel bytes agree but whose shape does not, such as 2
    // by 8 and 4 by 4.
    const Uint32 header[] = {static_cast<Uint32>(image->w),
                             static_cast<Uint32>(image->h),
                             format.BitsPerPixel,
                             format.Rmask,
                             format.Gmask,
                             format.Bmask,
                             format.Amask,
                             image->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL),
                             colourKey};
    const std::size_t rowBytes = static_cast<std::size_t>(image->w) * format.BytesPerPixel;
    content.resize(sizeof header + rowBytes * image->h);
    std::memcpy(content.data(), header, sizeof header);
    // Rows are copied one by one because the pitch may be wider than the pixels, and padding must
    // not make equal pictures differ.
    for (int row = 0; row < image->h; ++row) {
        std::memcpy(content.data() + sizeof header + rowBytes * row, read.row(row), rowBytes);
    }
    return true;
}

// Only narrows the search: kindOf compares the full content, so two pictures with the same hash
// are not mixed up.
std::uint64_t hashOf(const std::vector<Uint8>& content) {
    std::uint64_t hash = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= content.size(); i += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, content.data() + i, 8);
        hash = (hash ^ chunk) * 1099511628211ull;
    }
    for (; i < content.size(); ++i) {
        hash = (hash ^ content[i]) * 1099511628211ull;
    }
    return hash;
}

// Bits from..to-1 of a word set.
std::uint64_t bitsBetween(int from, int to) {
    // From 3 to 6 gives 0b111111 without 0b111, which is 0b111000. A `to` of 64 is handled apart
    // because shifting a 64-bit word by 64 is undefined.
    if (from >= to) {
        return 0;
    }
    const std::uint64_t upTo = to >= wordBits ? ~0ull : (1ull << to) - 1;
    return upTo & ~((1ull << from) - 1);
}

}  // namespace

void CoverMap::draw(const std::vector<Sprite*>& order, SDL_Surface* target) {
    begin(target);
    leftOut.assign(order.size(), 0);
    placements.resize(order.size());
    // Front to back, so that whatever will lie over a sprite is already marked when its turn
    // comes.
    for (std::size_t k = order.size(); k-- > 0;) {
        leftOut[k] = leaveOutOrNote(*order[k], placements[k]);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        Sprite& sprite = *order[k];
        if (leftOut[k]) {
            // A skipped blit must still change the sprite's box as SDL would have. The placement
            // is filled in whenever leaveOutOrNote returns true.
            writeBlitBox(placements[k], *sprite.getBox());
        } else {
            drawSprite(sprite, target);
        }
    }
}

void CoverMap::begin(SDL_Surface* target) {
    // The format of the first target is kept, since the opaque masks are learned against it; on a
    // target with another format nothing is left out.
    if (screenFormat == nullptr) {
        screenFormat = target->format;
    }
    screen = target;
    // No kind is negative, so the first sprite looked at cannot pass for a repeat.
    nextKind = -1;
    // Rounded up to whole words: 1024 pixels take 16 words, 1025 would take 17.
    wordsPerScreenRow = (target->w + wordBits - 1) / wordBits;
    painted.assign(static_cast<std::size_t>(wordsPerScreenRow) * target->h, 0);
}

int CoverMap::kindOf(Sprite& sprite) {
    // The kind is remembered in the sprite, so its pixels are read and compared only the first
    // time.
    if (sprite.pictureKind >= 0 && sprite.pictureKind < static_cast<int>(pictures.size())) {
        return sprite.pictureKind;
    }
    SDL_Surface* image = sprite.getImage();
    Picture picture;
    picture.w = image->w;
    picture.h = image->h;
    // Palettes, alpha blending and RLE are ruled out first; contentOf comes last so that pixels
    // are read only for pictures that may qualify.
    picture.plainCopy = image->format->palette == nullptr &&
                        (image->flags & (SDL_SRCALPHA | SDL_RLEACCEL)) == 0 &&
                        contentOf(image, sprite.colourKey, picture.content);
    auto& sameHash = picturesByHash[hashOf(picture.content)];
    for (int kind : sameHash) {
        const Picture& known = pictures[kind];
        if (known.plainCopy && picture.plainCopy && known.content == picture.content) {
            sprite.pictureKind = kind;
            return kind;
        }
    }
    if (picture.plainCopy) {
        learnOpaquePixels(image, picture);
    }
    const int kind = static_cast<int>(pictures.size());
    pictures.push_back(std::move(picture));
    // Pictures that are not plain copies are never matched: each keeps its own.
    if (pictures.back().plainCopy) {
        // Tested again because learnOpaquePixels clears the flag when it cannot learn the mask.
        sameHash.push_back(kind);
    }
    sprite.pictureKind = kind;
    return kind;
}

void CoverMap::learnOpaquePixels(SDL_Surface* image, Picture& picture) {
    // Blit the picture on a black and on a white ground: a pixel it paints
    // comes out the same on both, a pixel it leaves shows the ground.
    const SDL_PixelFormat& format = *screenFormat;
    SurfacePtr grounds[2];
    bool blitted = format.palette == nullptr;
    for (int g = 0; blitted && g < 2; ++g) {
        grounds[g].reset(SDL_CreateRGBSurface(SDL_SWSURFACE, picture.w, picture.h,
                                              format.BitsPerPixel, format.Rmask, format.Gmask,
                                              format.Bmask, format.Amask));
        const Uint8 level = g == 0 ? 0 : 255;
        SDL_Rect at{0, 0, 0, 0};
        blitted = grounds[g] != nullptr &&
                  SDL_FillRect(grounds[g].get(), nullptr,
                               SDL_MapRGB(grounds[g]->format, level, level, level)) == 0 &&
                  SDL_UpperBlit(image, nullptr, grounds[g].get(), &at) == 0;
    }
    picture.wordsPerRow = (picture.w + wordBits - 1) / wordBits;
    picture.opaque.assign(static_cast<std::size_t>(picture.wordsPerRow) * picture.h, 0);
    if (!blitted) {
        // Without a mask nothing can be said about what the picture hides, so it is treated like
        // one that is not a plain copy.
        picture.plainCopy = false;
        return;
    }
    const PixelRead black(grounds[0].get());
    const PixelRead white(grounds[1].get());
    if (!black.ok() || !white.ok()) {
        picture.plainCopy = false;
        return;
    }
    const int bytes = grounds[0]->format->BytesPerPixel;
    for (int row = 0; row < picture.h; ++row) {
        const Uint8* a = black.row(row);
        const Uint8* b = white.row(row);
        for (int column = 0; column < picture.w; ++column) {
            if (std::memcmp(a + column * bytes, b + column * bytes, bytes) == 0) {
                // Column 70 goes to word 1, bit 6.
                picture.opaque[row * picture.wordsPerRow + column / wordBits] |=
                    1ull << (column % wordBits);
            }
        }
    }
}

// Gives 64 mask bits of one picture row, with bit 0 standing for picture column `start`. Columns
// outside the mask read as 0, so `start` may be negative.
std::uint64_t CoverMap::rowBits(const Picture& picture, int row, int start) const {
    const std::uint64_t* words = picture.opaque.data() + row * picture.wordsPerRow;
    auto word = [&](int index) {
        return index >= 0 && index < picture.wordsPerRow ? words[index] : 0;
    };
    // Rounds down for negative starts too: -10 gives word -1 and shift 54, so column 0 lands on
    // bit 10.
    const int first = start >= 0 ? start / wordBits : -((-start + wordBits - 1) / wordBits);
    const int shift = start - first * wordBits;
    // Returns early because the shift by 64 below would be undefined.
    if (shift == 0) {
        return word(first);
    }
    return (word(first) >> shift) | (word(first + 1) << (wordBits - shift));
}

bool CoverMap::leaveOutOrNote(Sprite& sprite, BlitPlacement& where) {
    SDL_Surface* image = sprite.getImage();
    SDL_Rect* box = sprite.getBox();
    // These cases are left to the real draw, which is why the answer is false and nothing is
    // marked.
    if (image == nullptr || box == nullptr || image->locked || screen->locked ||
        screen->format != screenFormat) {
        return false;
    }
    const Picture& picture = pictures[kindOf(sprite)];
    if (!picture.plainCopy) {
        return false;
    }
    where = placeBlit(picture.w, picture.h, screen->clip_rect, *box);
    // Wholly outside the clip: nothing to paint, and the box becomes 0 by 0.
    if (!where.drawn()) {
        return true;
    }
    // The same picture in the same place as the draw just after it: that one
    // paints, or is painted over, wherever this one would paint.
    const int kind = sprite.pictureKind;
    if (leaveOutRepeats && kind == nextKind && where.x == nextPlace.x && where.y == nextPlace.y &&
        where.w == nextPlace.w && where.h == nextPlace.h) {
        return true;
    }
    // Noted before the mask test, so a sprite found covered still serves as the comparison for the
    // one behind it.
    nextKind = kind;
    nextPlace = where;
    if (!usePixelMasks) {
        return false;
    }
    const int firstWord = where.x / wordBits;
    // The last pixel counts, not the one after it: x 60 and width 4 end at 63, still in word 0.
    const int lastWord = (where.x + where.w - 1) / wordBits;
    auto paintedRow = [&](int row) {
        return painted.data() + static_cast<std::size_t>(where.y + row) * wordsPerScreenRow;
    };
    // The pixels this sprite paints in one screen word. At x 100, width 50 and pictureX 0, word 1
    // starts at 64, so the picture is read from column -36 and column 0 falls on bit 36; word 2
    // keeps bits 0 to 21.
    auto bitsFor = [&](int row, int word) {
        const int base = word * wordBits;
        const std::uint64_t inside = bitsBetween(
            std::max(where.x, base) - base, std::min(where.x + where.w, base + wordBits) - base);
        return rowBits(picture, where.pictureY + row, base - where.x + where.pictureX) & inside;
    };
    // One unmarked pixel is enough to need the draw. A picture with no opaque pixel counts as
    // covered.
    bool covered = true;
    for (int row = 0; covered && row < where.h; ++row) {
        const std::uint64_t* screenRow = paintedRow(row);
        for (int word = firstWord; word <= lastWord; ++word) {
            if ((bitsFor(row, word) & ~screenRow[word]) != 0) {
                covered = false;
                break;
            }
        }
    }
    if (covered) {
        return true;
    }
    // Marks the opaque pixels only, so sprites further back still show through the holes.
    for (int row = 0; row < where.h; ++row) {
        std::uint64_t* screenRow = paintedRow(row);
        for (int word = firstWord; word <= lastWord; ++word) {
            screenRow[word] |= bitsFor(row, word);
        }
    }
    return false;
}
