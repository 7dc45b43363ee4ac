#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "BitmapFields.h"
#include "TestSupport.h"
#include "WithoutOverride.h"
#include "engine/Engine.h"
#include "sprites/BitmapFile.h"
#include "sprites/Sprite.h"

using namespace testsupport;
using bmpfields::BitmapFields;
using bmpfields::picture;

namespace {

std::string bytesOf(const BitmapFields& fields) {
    return bmpfields::toBytes(fields);
}

// A picture with one field damaged by `change`.
template <typename Change>
std::string damaged(BitmapFields fields, Change change) {
    change(fields);
    return bytesOf(fields);
}

const BitmapFields small = picture(4, 4, 24);

struct Damage {
    const char* what;
    std::string bytes;
    const char* reason;  // SDL's error text after the failed load
    // SDL 1.2.15 alone takes the file for a picture (a harmful one, one
    // beyond the bound, or one with palette colours from past the end of
    // the file), or reads a header cut short into stale values.
    bool gateOnly = false;
};

// Damaged bitmaps with the reason each load fails for. The same on SDL 1.2.15
// and sdl12-compat: the loader refuses every one of them before SDL reads it,
// but for the empty file, which both refuse alike.
const Damage damages[] = {
    {"the reported file: 33 bytes, 2048 wide, 2^31 rows up, 255 bpp",
     damaged(picture(2048, 1, 24),
             [](BitmapFields& f) {
                 f.height = INT_MIN;
                 f.bitsPerPixel = 255;
                 f.keep = 33;
             }),
     "Error reading from datastream", true},
    {"height -2^31", damaged(small, [](BitmapFields& f) { f.height = INT_MIN; }),
     "Width or height is too large", true},
    {"height -2^31 at 255 bpp",
     damaged(picture(4, 4, 32),
             [](BitmapFields& f) {
                 f.height = INT_MIN;
                 f.bitsPerPixel = 255;
             }),
     "Width or height is too large", true},
    {"height 2^31-1", damaged(small, [](BitmapFields& f) { f.height = INT_MAX; }),
     "Width or height is too large"},
    {"height -65536", damaged(small, [](BitmapFields& f) { f.height = -65536; }),
     "Width or height is too large"},
    {"height 0", damaged(small, [](BitmapFields& f) { f.height = 0; }),
     "BMP file with bad dimensions (4x0)"},
    {"65536 rows, every pixel there", bytesOf(picture(1, -65536, 8)),
     "Width or height is too large"},
    {"width -1", damaged(small, [](BitmapFields& f) { f.width = -1; }),
     "BMP file with bad dimensions (-1x4)"},
    {"width -2^31", damaged(small, [](BitmapFields& f) { f.width = INT_MIN; }),
     "BMP file with bad dimensions (-2147483648x4)"},
    {"width 2^31-1", damaged(small, [](BitmapFields& f) { f.width = INT_MAX; }),
     "Width or height is too large"},
    {"16384 columns, every pixel there", bytesOf(picture(16384, 1, 8)),
     "Width or height is too large"},
    {"a tile sheet 16384 wide, every pixel there", bytesOf(picture(16384, 100, 24)),
     "Width or height is too large"},
    {"4000x4000 pixels promised by a file of 102 bytes",
     damaged(small,
             [](BitmapFields& f) {
                 f.width = 4000;
                 f.height = 4000;
             }),
     "Error reading from datastream"},
    {"one row of 1-bit pixels short",
     damaged(picture(10, 10, 1), [](BitmapFields& f) { f.pixels.resize(f.pixels.size() - 4); }),
     "Error reading from BMP"},
    {"depth 0", damaged(small, [](BitmapFields& f) { f.bitsPerPixel = 0; }),
     "0-bpp BMP images are not supported"},
    {"depth 255",
     damaged(picture(4, 4, 32),
             [](BitmapFields& f) {
                 f.bitsPerPixel = 255;
                 f.pixels = bmpfields::pattern(bmpfields::rowBytes(4, 255) * 4);
             }),
     "255-bpp BMP images are not supported", true},
    {"depth 48",
     damaged(picture(4, 4, 32),
             [](BitmapFields& f) {
                 f.bitsPerPixel = 48;
                 f.pixels = bmpfields::pattern(bmpfields::rowBytes(4, 48) * 4);
             }),
     "48-bpp BMP images are not supported", true},
    {"257 colours", damaged(picture(4, 4, 8), [](BitmapFields& f) { f.colours = 257; }),
     "BMP file has an invalid number of colors"},
    {"a palette larger than the file",
     damaged(picture(4, 4, 8, 16),
             [](BitmapFields& f) {
                 f.colours = 256;
                 f.automaticOffset = false;
                 f.pixelOffset = 54 + 64;
             }),
     "Error reading from datastream", true},
    {"the pixels' offset past the end",
     damaged(small,
             [](BitmapFields& f) {
                 f.automaticOffset = false;
                 f.pixelOffset = 100000;
             }),
     "Error reading from datastream"},
    {"the pixels' offset at -16",
     damaged(small,
             [](BitmapFields& f) {
                 f.automaticOffset = false;
                 f.pixelOffset = 0xFFFFFFF0;
             }),
     "Error seeking in datastream"},
    {"run-length compressed", damaged(picture(4, 4, 8), [](BitmapFields& f) { f.compression = 1; }),
     "Compressed BMP files not supported"},
    {"the header cut short", damaged(small, [](BitmapFields& f) { f.keep = 30; }),
     "Error reading from datastream", true},
    {"the file header alone", damaged(small, [](BitmapFields& f) { f.keep = 14; }),
     "Error reading from datastream", true},
    {"zero bytes", "", "Error reading from datastream"},
};

void writeBytes(const std::string& name, const std::string& bytes) {
    writeTextFile(name, bytes);
}

// A reader over bytes in memory that counts its reads: it shows whether
// SDL's loader read the file, or only the check before it did.
struct CountingReader {
    std::string bytes;
    long position = 0;
    int reads = 0;
};

int countingSeek(SDL_RWops* context, int offset, int whence) {
    auto* reader = static_cast<CountingReader*>(context->hidden.unknown.data1);
    const long size = static_cast<long>(reader->bytes.size());
    const long base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? reader->position : size;
    if (base + offset < 0) {
        SDL_SetError("Error seeking in datastream");
        return -1;
    }
    reader->position = base + offset;
    return static_cast<int>(reader->position);
}

int countingRead(SDL_RWops* context, void* out, int size, int count) {
    auto* reader = static_cast<CountingReader*>(context->hidden.unknown.data1);
    ++reader->reads;
    const long left = static_cast<long>(reader->bytes.size()) - reader->position;
    const int whole =
        left <= 0 || size <= 0 ? 0 : static_cast<int>(std::min<long>(count, left / size));
    std::memcpy(out, reader->bytes.data() + reader->position,
                static_cast<std::size_t>(whole) * size);
    reader->position += static_cast<long>(whole) * size;
    return whole;
}

int countingClose(SDL_RWops* context) {
    SDL_FreeRW(context);
    return 0;
}

SDL_RWops* openCounting(CountingReader& reader) {
    SDL_RWops* ops = SDL_AllocRW();
    ops->seek = countingSeek;
    ops->read = countingRead;
    ops->write = nullptr;
    ops->close = countingClose;
    ops->hidden.unknown.data1 = &reader;
    return ops;
}

}  // namespace

class BitmapFileTest : public GameTest {};

// Each damaged bitmap is a failed load with its reason, and everything else
// goes as for a missing file: the player without a picture, the tile sheet
// without tiles, a picture change that keeps the old picture; play goes on.
TEST_F(BitmapFileTest, DamagedBitmapIsAFailedLoadAndTheGamePlaysOn) {
    writeAllBitmaps();
    writeEmptyWorld();
    for (const char* bitmap : {"player.bmp", "tile.bmp"}) {
        std::remove(bitmap);
        startEngine();
        const std::string missing = console();
        const std::string missingLine =
            std::string("Unable to load bitmap: Couldn't open ") + bitmap;
        ASSERT_NE(missing.find(missingLine), std::string::npos) << missing;
        game.reset();

        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(bitmap) + ": " + d.what);
            writeBytes(bitmap, d.bytes);
            std::string expected = missing;
            expected.replace(expected.find(missingLine), missingLine.size(),
                             std::string("Unable to load bitmap: ") + d.reason);

            Engine& e = startEngine();
            EXPECT_EQ(console(), expected);
            EXPECT_FALSE(e.error);
            holdKey(SDLK_DOWN);
            runFrames(5);
            holdKey(SDLK_DOWN, false);
            EXPECT_GT(e.player->y, 0);

            // A later picture change keeps the old picture.
            Sprite sprite("npc.bmp", 10, 10, true);
            SDL_Surface* old = sprite.getImage();
            ASSERT_NE(old, nullptr);
            console();
            EXPECT_FALSE(sprite.setSprite(bitmap, 20, 30));
            EXPECT_EQ(console(), std::string("SetSprite: Unable to load bitmap: ") + d.reason +
                                     "\nSetting sprite: " + bitmap + "\nSpriteError = 1...1\n");
            EXPECT_EQ(sprite.getImage(), old);
            EXPECT_EQ(sprite.getBox()->y, 30);
            game.reset();
        }
        writeAllBitmaps();
    }
}

// Every other damaged file keeps the line SDL 1.2.15 gives it alone.
TEST_F(BitmapFileTest, WhatSdlRefusesKeepsSdlsOwnLine) {
    const SDL_version* linked = SDL_Linked_Version();
    if (linked->patch >= 50) {
        GTEST_SKIP() << "sdl12-compat words its refusals otherwise";
    }
    for (const Damage& d : damages) {
        if (d.gateOnly) {
            continue;
        }
        SCOPED_TRACE(d.what);
        writeBytes("damaged.bmp", d.bytes);
        SurfacePtr alone(SDL_LoadBMP_RW(SDL_RWFromFile("damaged.bmp", "rb"), 1));
        EXPECT_EQ(alone, nullptr);
        EXPECT_STREQ(SDL_GetError(), d.reason);
    }
}

// Refused from the header alone: SDL's loader never reads these files, so
// it allocates nothing for what they claim.
TEST_F(BitmapFileTest, LiesAreRefusedBeforeSdlReadsTheFile) {
    for (const Damage& d : damages) {
        if (d.bytes.size() < 2) {
            continue;  // not a BMP at all: SDL says so
        }
        SCOPED_TRACE(d.what);
        CountingReader reader{d.bytes};
        EXPECT_EQ(loadBitmap(openCounting(reader)), nullptr);
        EXPECT_EQ(reader.reads, 1);
        EXPECT_STREQ(SDL_GetError(), d.reason);
    }
    // The count is what tells: a sound file is read again by SDL.
    CountingReader sound{bytesOf(small)};
    EXPECT_NE(loadBitmap(openCounting(sound)), nullptr);
    EXPECT_GT(sound.reads, 1);
}

// Every layout SDL 1.2 reads loads through the check exactly as SDL alone
// loads it: the same size, format, palette and pixels.
TEST_F(BitmapFileTest, SoundBitmapsLoadExactlyAsSdlLoadsThem) {
    SDL_Init(SDL_INIT_VIDEO);
    struct Sound {
        const char* what;
        BitmapFields fields;
    };
    auto withMasks = [](BitmapFields f, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                        std::uint32_t a = 0) {
        f.compression = bmpfields::bitFields;
        f.masks[0] = r;
        f.masks[1] = g;
        f.masks[2] = b;
        f.masks[3] = a;
        return f;
    };
    const Sound sounds[] = {
        {"1 bit", picture(13, 5, 1)},
        {"4 bits", picture(9, 5, 4)},
        {"8 bits", picture(7, 5, 8)},
        {"8 bits, 17 colours", picture(7, 5, 8, 17)},
        {"16 bits", picture(5, 5, 16)},
        {"16 bits, 565 fields", withMasks(picture(5, 5, 16), 0xF800, 0x07E0, 0x001F)},
        {"24 bits", picture(5, 5, 24)},
        {"24 bits, top-down", picture(5, -5, 24)},
        {"32 bits", picture(5, 5, 32)},
        {"32 bits, fields", withMasks(picture(5, 5, 32), 0xFF0000, 0xFF00, 0xFF)},
        {"core header, 24 bits", picture(6, 3, 24, 0, bmpfields::coreHeader)},
        {"core header, 8 bits", picture(6, 3, 8, 0, bmpfields::coreHeader)},
        {"v4 header, 32 bits",
         withMasks(picture(3, 3, 32, 0, bmpfields::v4Header), 0xFF0000, 0xFF00, 0xFF, 0xFF000000)},
        {"v5 header, 16 bits",
         withMasks(picture(3, 3, 16, 0, bmpfields::v5Header), 0x7C00, 0x03E0, 0x001F)},
        {"the widest picture", picture(16383, 1, 8)},
        {"the widest picture at 32 bits", picture(16383, 2, 32)},
        {"the tallest picture", picture(1, 65535, 8)},
        {"the tallest picture, top-down", picture(1, -65535, 1)},
    };
    for (const Sound& s : sounds) {
        SCOPED_TRACE(s.what);
        const std::string bytes = bytesOf(s.fields);
        SurfacePtr ours =
            loadBitmap(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
        SurfacePtr sdls(
            SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
        ASSERT_NE(sdls, nullptr) << SDL_GetError();
        ASSERT_NE(ours, nullptr) << SDL_GetError();
        EXPECT_EQ(ours->w, sdls->w);
        EXPECT_EQ(ours->h, sdls->h);
        ASSERT_EQ(ours->pitch, sdls->pitch);
        const SDL_PixelFormat& a = *ours->format;
        const SDL_PixelFormat& b = *sdls->format;
        EXPECT_EQ(a.BitsPerPixel, b.BitsPerPixel);
        EXPECT_EQ(a.Rmask, b.Rmask);
        EXPECT_EQ(a.Gmask, b.Gmask);
        EXPECT_EQ(a.Bmask, b.Bmask);
        EXPECT_EQ(a.Amask, b.Amask);
        ASSERT_EQ(a.palette == nullptr, b.palette == nullptr);
        if (a.palette != nullptr) {
            ASSERT_EQ(a.palette->ncolors, b.palette->ncolors);
            EXPECT_EQ(std::memcmp(a.palette->colors, b.palette->colors,
                                  sizeof(SDL_Color) * a.palette->ncolors),
                      0);
        }
        const std::size_t rowBytes = static_cast<std::size_t>(ours->w) * a.BytesPerPixel;
        for (int y = 0; y < ours->h; ++y) {
            ASSERT_EQ(
                std::memcmp(static_cast<const char*>(ours->pixels) + y * ours->pitch,
                            static_cast<const char*>(sdls->pixels) + y * sdls->pitch, rowBytes),
                0)
                << "row " << y;
        }
    }
    SDL_Quit();
}

// The fuzzer's first finding on sdl12-compat: a reader over no bytes does
// not open there, and the loader was handed null.
TEST_F(BitmapFileTest, AReaderThatDidNotOpenKeepsItsError) {
    static const char nothing[1] = {};
    SDL_RWops* empty = SDL_RWFromConstMem(nothing, 0);
    const std::string error = empty == nullptr ? SDL_GetError() : "";
    EXPECT_EQ(loadBitmap(empty), nullptr);
    if (empty == nullptr) {
        EXPECT_EQ(SDL_GetError(), error);
    } else {
        EXPECT_STREQ(SDL_GetError(), "Error reading from datastream");
    }
}

// A picture the system will not open, or that is no file at all, prints
// SDL's own words on the console, as a missing one or an empty one does;
// why goes to the error stream only. The game never reads a pipe or a
// device, so it never waits on one.
TEST_F(BitmapFileTest, APictureThatCannotBeOpenedSaysSdlsWordsAndTellsWhyOnTheErrorStream) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* console;  // after "Unable to load bitmap: "
        const char* error;    // on standard error
        bool needsNoOverride;
    };
    const Case cases[] = {
        {"missing", [] {}, "Couldn't open key.bmp", "", false},
        {"no permission",
         [] {
             writeBitmap("key.bmp", 16, 16, art::key);
             chmod("key.bmp", 0);
         },
         "Couldn't open key.bmp", "key.bmp: cannot be read: Permission denied\n", true},
        {"a loop of links",
         [] {
             symlink("loop.bmp", "key.bmp");
             symlink("key.bmp", "loop.bmp");
         },
         "Couldn't open key.bmp", "key.bmp: cannot be read: Too many levels of symbolic links\n",
         false},
        {"a socket",
         [] {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "key.bmp");
             bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
             close(fd);
         },
         "Couldn't open key.bmp", "key.bmp: cannot be read: No such device or address\n", false},
        {"a named pipe", [] { mkfifo("key.bmp", 0644); }, "Error reading from datastream",
         "key.bmp: cannot be read: a named pipe (FIFO), not a regular file\n", false},
        {"a device", [] { symlink("/dev/zero", "key.bmp"); }, "Error reading from datastream",
         "key.bmp: cannot be read: a device, not a regular file\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("key.bmp");
        std::remove("loop.bmp");
        c.make();
        std::unique_ptr<WithoutOverride> ordinaryUser;
        if (c.needsNoOverride) {
            ordinaryUser = std::make_unique<WithoutOverride>();
            ASSERT_TRUE(ordinaryUser->ok);
        }
        console();
        ErrorCapture errors;
        Sprite sprite("key.bmp", 10, 10, true);
        EXPECT_TRUE(sprite.error);
        EXPECT_EQ(console(),
                  std::string("Sprite Constructor: Unable to load bitmap: ") + c.console + "\n");
        EXPECT_EQ(errors.text(), c.error);
        ordinaryUser.reset();
        chmod("key.bmp", 0644);
    }
    std::remove("key.bmp");
    std::remove("loop.bmp");
}
