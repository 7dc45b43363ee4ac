#include "engine/CoverMap.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int wordBits = 64;

// What makes two pictures blit alike: size, pixel format, colour key, alpha
// and the pixels themselves.
std::vector<Uint8> contentOf(const SDL_Surface& image) {
    const SDL_PixelFormat& format = *image.format;
    const Uint32 header[] = {static_cast<Uint32>(image.w),
                             static_cast<Uint32>(image.h),
                             format.BitsPerPixel,
                             format.Rmask,
                             format.Gmask,
                             format.Bmask,
                             format.Amask,
                             image.flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA | SDL_RLEACCEL),
                             format.colorkey,
                             format.alpha};
    const std::size_t rowBytes = static_cast<std::size_t>(image.w) * format.BytesPerPixel;
    std::vector<Uint8> content(sizeof header + rowBytes * image.h);
    std::memcpy(content.data(), header, sizeof header);
    const Uint8* pixels = static_cast<const Uint8*>(image.pixels);
    for (int row = 0; row < image.h; ++row) {
        std::memcpy(content.data() + sizeof header + rowBytes * row, pixels + image.pitch * row,
                    rowBytes);
    }
    return content;
}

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
    if (from >= to) {
        return 0;
    }
    const std::uint64_t upTo = to >= wordBits ? ~0ull : (1ull << to) - 1;
    return upTo & ~((1ull << from) - 1);
}

}  // namespace

CoverMap::Placement CoverMap::place(int w, int h, const SDL_Surface& screen, const SDL_Rect& box) {
    // The same clipping, step for step, as SDL_UpperBlit with the whole
    // picture as the source.
    const SDL_Rect& clip = screen.clip_rect;
    Placement where{box.x, box.y, w, h, 0, 0};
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

void CoverMap::writeBack(const Placement& placement, SDL_Rect& box) {
    box.x = static_cast<Sint16>(placement.x);
    box.y = static_cast<Sint16>(placement.y);
    if (placement.w > 0 && placement.h > 0) {
        box.w = static_cast<Uint16>(placement.w);
        box.h = static_cast<Uint16>(placement.h);
    } else {
        box.w = 0;
        box.h = 0;
    }
}

void CoverMap::draw(const std::vector<Sprite*>& order, SDL_Surface* target) {
    begin(target);
    leftOut.assign(order.size(), 0);
    placements.resize(order.size());
    for (std::size_t k = order.size(); k-- > 0;) {
        leftOut[k] = hidden(*order[k], placements[k]);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        Sprite& sprite = *order[k];
        if (leftOut[k]) {
            writeBack(placements[k], *sprite.getBox());
        } else {
            SDL_UpperBlit(sprite.getImage(), nullptr, target, sprite.getBox());
        }
    }
}

void CoverMap::begin(SDL_Surface* target) {
    if (screenFormat == nullptr) {
        screenFormat = target->format;
    }
    screen = target;
    nextKind = -1;
    wordsPerScreenRow = (target->w + wordBits - 1) / wordBits;
    painted.assign(static_cast<std::size_t>(wordsPerScreenRow) * target->h, 0);
}

int CoverMap::kindOf(Sprite& sprite) {
    if (sprite.pictureKind >= 0 && sprite.pictureKind < static_cast<int>(pictures.size())) {
        return sprite.pictureKind;
    }
    SDL_Surface* image = sprite.getImage();
    Picture picture;
    picture.w = image->w;
    picture.h = image->h;
    picture.plainCopy = !SDL_MUSTLOCK(image) && image->format->palette == nullptr &&
                        (image->flags & (SDL_SRCALPHA | SDL_RLEACCEL)) == 0;
    if (picture.plainCopy) {
        picture.content = contentOf(*image);
    }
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
        sameHash.push_back(kind);
    }
    sprite.pictureKind = kind;
    return kind;
}

void CoverMap::learnOpaquePixels(SDL_Surface* image, Picture& picture) {
    // Blit the picture on two different grounds: a pixel it paints comes out
    // the same on both, a pixel it leaves shows the ground.
    const SDL_PixelFormat& format = *screenFormat;
    SDL_Surface* grounds[2];
    for (auto& ground : grounds) {
        ground = SDL_CreateRGBSurface(SDL_SWSURFACE, picture.w, picture.h, format.BitsPerPixel,
                                      format.Rmask, format.Gmask, format.Bmask, format.Amask);
    }
    bool blitted = grounds[0] != nullptr && grounds[1] != nullptr && format.palette == nullptr;
    const Uint32 fills[2] = {0, format.Rmask | format.Gmask | format.Bmask};
    for (int g = 0; blitted && g < 2; ++g) {
        SDL_FillRect(grounds[g], nullptr, fills[g]);
        SDL_Rect at{0, 0, 0, 0};
        blitted = SDL_UpperBlit(image, nullptr, grounds[g], &at) == 0;
    }
    picture.wordsPerRow = (picture.w + wordBits - 1) / wordBits;
    picture.opaque.assign(static_cast<std::size_t>(picture.wordsPerRow) * picture.h, 0);
    if (blitted) {
        const int bytes = format.BytesPerPixel;
        for (int row = 0; row < picture.h; ++row) {
            const Uint8* a =
                static_cast<const Uint8*>(grounds[0]->pixels) + grounds[0]->pitch * row;
            const Uint8* b =
                static_cast<const Uint8*>(grounds[1]->pixels) + grounds[1]->pitch * row;
            for (int column = 0; column < picture.w; ++column) {
                if (std::memcmp(a + column * bytes, b + column * bytes, bytes) == 0) {
                    picture.opaque[row * picture.wordsPerRow + column / wordBits] |=
                        1ull << (column % wordBits);
                }
            }
        }
    } else {
        picture.plainCopy = false;
    }
    for (auto& ground : grounds) {
        SDL_FreeSurface(ground);
    }
}

std::uint64_t CoverMap::rowBits(const Picture& picture, int row, int start) const {
    const std::uint64_t* words = picture.opaque.data() + row * picture.wordsPerRow;
    auto word = [&](int index) {
        return index >= 0 && index < picture.wordsPerRow ? words[index] : 0;
    };
    const int first = start >= 0 ? start / wordBits : -((-start + wordBits - 1) / wordBits);
    const int shift = start - first * wordBits;
    if (shift == 0) {
        return word(first);
    }
    return (word(first) >> shift) | (word(first + 1) << (wordBits - shift));
}

bool CoverMap::hidden(Sprite& sprite, Placement& where) {
    SDL_Surface* image = sprite.getImage();
    SDL_Rect* box = sprite.getBox();
    if (image == nullptr || box == nullptr || image->locked || screen->locked ||
        screen->format != screenFormat) {
        return false;
    }
    const Picture& picture = pictures[kindOf(sprite)];
    if (!picture.plainCopy) {
        return false;
    }
    where = place(picture.w, picture.h, *screen, *box);
    if (where.w <= 0 || where.h <= 0) {
        return true;
    }
    // The same picture in the same place as the draw just after it: that one
    // paints, or is painted over, wherever this one would paint.
    const int kind = sprite.pictureKind;
    if (kind == nextKind && where.x == nextPlace.x && where.y == nextPlace.y &&
        where.w == nextPlace.w && where.h == nextPlace.h) {
        return true;
    }
    nextKind = kind;
    nextPlace = where;
    if (picture.wordsPerRow == 1 && where.pictureX == 0) {
        return narrowHidden(picture, where);
    }
    const int firstWord = where.x / wordBits;
    const int lastWord = (where.x + where.w - 1) / wordBits;
    auto paintedRow = [&](int row) {
        return painted.data() + static_cast<std::size_t>(where.y + row) * wordsPerScreenRow;
    };
    auto bitsFor = [&](int row, int word) {
        const int base = word * wordBits;
        const std::uint64_t inside = bitsBetween(
            std::max(where.x, base) - base, std::min(where.x + where.w, base + wordBits) - base);
        return rowBits(picture, where.pictureY + row, base - where.x + where.pictureX) & inside;
    };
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
    for (int row = 0; row < where.h; ++row) {
        std::uint64_t* screenRow = paintedRow(row);
        for (int word = firstWord; word <= lastWord; ++word) {
            screenRow[word] |= bitsFor(row, word);
        }
    }
    return false;
}

bool CoverMap::narrowHidden(const Picture& picture, const Placement& where) {
    // A picture at most 64 pixels wide whose left edge is on the screen: each
    // of its rows lands in at most two words of a screen row.
    const int word = where.x / wordBits;
    const int shift = where.x % wordBits;
    const bool twoWords = shift != 0 && word + 1 < wordsPerScreenRow;
    const std::uint64_t inside = bitsBetween(0, where.w);
    const std::uint64_t* rows = picture.opaque.data() + where.pictureY;
    std::uint64_t* first =
        painted.data() + static_cast<std::size_t>(where.y) * wordsPerScreenRow + word;
    bool covered = true;
    for (int row = 0; covered && row < where.h; ++row) {
        const std::uint64_t bits = rows[row] & inside;
        const std::uint64_t* screenRow = first + row * wordsPerScreenRow;
        covered = ((bits << shift) & ~screenRow[0]) == 0 &&
                  (!twoWords || ((bits >> (wordBits - shift)) & ~screenRow[1]) == 0);
    }
    if (covered) {
        return true;
    }
    for (int row = 0; row < where.h; ++row) {
        const std::uint64_t bits = rows[row] & inside;
        std::uint64_t* screenRow = first + row * wordsPerScreenRow;
        screenRow[0] |= bits << shift;
        if (twoWords) {
            screenRow[1] |= bits >> (wordBits - shift);
        }
    }
    return false;
}
