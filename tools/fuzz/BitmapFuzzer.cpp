// A BMP file through the whole picture path, as the game takes it: the
// loader with its check (loadBitmap), SDL's loader, the conversion to the
// display format, the magenta colour key and blits onto the game's 16-bit
// screen under the dummy video driver. Nothing may crash, and a loaded
// picture must be one the file can hold and the game can draw.
//
// SDL itself is not instrumented, so the coverage comes from our side only;
// the mutator therefore knows the header and sets its fields as numbers,
// extremes included, and can fit the pixels to what the header claims.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "BitmapFields.h"
#include "SDL.h"
#include "sprites/BitmapFile.h"

using bmpfields::BitmapFields;

namespace {

// Prints what broke and stops the run, so libFuzzer keeps the input.
void check(bool holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "picture path invariant broken: %s\n", what);
        abort();
    }
}

SDL_Surface* screen() {
    static SDL_Surface* const display = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::abort();
        }
        return SDL_SetVideoMode(1024, 768, 16, SDL_HWSURFACE | SDL_DOUBLEBUF);
    }();
    return display;
}

// Where the game puts sprites: from the corner to beyond the screen's edge.
const SDL_Rect places[] = {{0, 0, 0, 0}, {500, 300, 0, 0}, {1000, 740, 0, 0}, {1023, 767, 0, 0}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SDL_Surface* display = screen();
    if (display == nullptr || size > INT_MAX) {
        return 0;
    }
    SurfacePtr loaded = loadBitmap(SDL_RWFromConstMem(data, static_cast<int>(size)));
    if (!loaded) {
        check(SDL_GetError()[0] != '\0', "a failed load without a reason");
        return 0;
    }
    check(loaded->w > 0 && loaded->h > 0, "a picture without pixels");
    check(loaded->w <= maxBitmapWidth && loaded->h <= maxBitmapHeight,
          "a picture beyond the bound");
    // Even 1-bit rows hold eight pixels a byte: a picture with more pixels
    // than that was allocated for a lie.
    check(static_cast<long long>(loaded->w) * loaded->h <= 8LL * static_cast<long long>(size),
          "more pixels than the file holds");

    SurfacePtr image(SDL_DisplayFormat(loaded.get()));
    if (!image) {
        return 0;
    }
    check(image->w == loaded->w && image->h == loaded->h, "the conversion changed the size");
    SDL_SetColorKey(image.get(), SDL_SRCCOLORKEY, SDL_MapRGB(image->format, 255, 0, 255));
    for (const SDL_Rect& place : places) {
        SDL_Rect box = place;
        SDL_UpperBlit(image.get(), nullptr, display, &box);
        check(box.w <= image->w && box.h <= image->h, "a blit wider than its picture");
    }
    return 0;
}

namespace {

using Random = std::minstd_rand;

std::uint32_t oneOf(Random& random, std::initializer_list<std::uint32_t> values) {
    return *(values.begin() + random() % values.size());
}

// A new value for a 32-bit field: an extreme, a near neighbour of the old
// value, a small one, or anything.
std::uint32_t number(Random& random, std::uint32_t old) {
    switch (random() % 5) {
        case 0:
            return oneOf(
                random,
                {0u,          1u,     2u,     3u,     0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu,
                 0x80000001u, 255u,   256u,   257u,   4095u,       4096u,       4097u,
                 16383u,      16384u, 65535u, 65536u, 0xFFFF0001u, 0xFFFF0000u, 0xFFFFF000u});
        case 1:
            return old + static_cast<std::uint32_t>(static_cast<int>(random() % 33) - 16);
        case 2:
        case 3:
            return static_cast<std::uint32_t>(random() % 64);
        default:
            return static_cast<std::uint32_t>(random());
    }
}

// A side: mostly a picture's, sometimes anything; heights may count down.
std::int32_t side(Random& random, std::int32_t old, bool height) {
    if (random() % 2 == 0) {
        return static_cast<std::int32_t>(number(random, static_cast<std::uint32_t>(old)));
    }
    const auto small = static_cast<std::int32_t>(1 + random() % 80);
    return height && random() % 2 ? -small : small;
}

// Pixels for exactly what the header claims, if that fits in `maxSize`.
void fitPixels(BitmapFields& f, std::size_t maxSize) {
    const long long rows = f.height < 0 ? -static_cast<long long>(f.height) : f.height;
    if (f.width <= 0 || f.width > 65536 || rows > 65536) {
        return;
    }
    const long long bytes =
        static_cast<long long>(bmpfields::rowBytes(f.width, f.bitsPerPixel)) * rows;
    if (static_cast<unsigned long long>(bytes) + 200 <= maxSize) {
        f.pixels = bmpfields::pattern(static_cast<std::size_t>(bytes));
    }
}

void mutateField(BitmapFields& f, Random& random, std::size_t maxSize) {
    switch (random() % 14) {
        case 0:
            f.width = side(random, f.width, false);
            break;
        case 1:
            f.height = side(random, f.height, true);
            break;
        case 2:
            switch (random() % 4) {
                case 0:
                case 1:
                    f.bitsPerPixel =
                        static_cast<std::uint16_t>(oneOf(random, {1, 4, 8, 16, 24, 32}));
                    break;
                case 2:
                    f.bitsPerPixel = static_cast<std::uint16_t>(oneOf(
                        random, {0, 2, 3, 5, 7, 9, 12, 15, 17, 31, 33, 48, 64, 255, 256, 65535}));
                    break;
                default:
                    f.bitsPerPixel = static_cast<std::uint16_t>(number(random, f.bitsPerPixel));
                    break;
            }
            break;
        case 3:
            f.compression = random() % 4 ? oneOf(random, {0, 3}) : number(random, 0);
            break;
        case 4:
            f.colours = number(random, f.colours);
            break;
        case 5:
            f.masks[random() % 4] =
                random() % 2 ? oneOf(random, {0u, 0xFFu, 0xFF00u, 0xFF0000u, 0xFF000000u, 0xF800u,
                                              0x7E0u, 0x1Fu, 0x7C00u, 0xFFFFFFFFu, 1u, 0x80000000u})
                             : static_cast<std::uint32_t>(random());
            break;
        case 6:
            f.automaticOffset = random() % 4 == 0;
            f.pixelOffset = number(random, f.pixelOffset);
            break;
        case 7:
            f.headerSize = random() % 2
                               ? oneOf(random, {0, 12, 16, 39, 40, 41, 52, 56, 64, 108, 124})
                               : number(random, f.headerSize);
            break;
        case 8:
            f.palette.resize(random() % 2 ? 4 * (random() % 300) : random() % 64, '\x40');
            break;
        case 9:
            f.pixels.resize(f.pixels.size() + (random() % 64), '\x5A');
            break;
        case 10:
            f.pixels.resize(f.pixels.size() -
                            std::min<std::size_t>(f.pixels.size(), random() % 64));
            break;
        case 11:
            f.keep = random() % 80;
            break;
        case 12:
            f.planes = static_cast<std::uint16_t>(number(random, f.planes));
            break;
        default:
            fitPixels(f, maxSize);
            break;
    }
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
    Random random(seed);
    BitmapFields fields;
    if (random() % 8 == 0 ||
        !bmpfields::fromBytes(std::string(reinterpret_cast<const char*>(data), size), fields)) {
        const std::size_t mutated = LLVMFuzzerMutate(data, size, maxSize);
        if (mutated >= 2 && random() % 2) {
            data[0] = 'B';  // most of SDL's path lies behind the magic
            data[1] = 'M';
        }
        return mutated;
    }
    const int changes = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < changes; ++i) {
        mutateField(fields, random, maxSize);
    }
    // Most lies are refused from the header alone: fit the pixels often, so
    // that many mutants reach SDL's loader, the conversion and the blits.
    if (random() % 2 == 0) {
        fitPixels(fields, maxSize);
    }
    std::string bytes = bmpfields::toBytes(fields);
    if (bytes.size() > maxSize) {
        bytes.resize(maxSize);
    }
    std::memcpy(data, bytes.data(), bytes.size());
    return bytes.size();
}
