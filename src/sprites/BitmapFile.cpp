#include "sprites/BitmapFile.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The fixed part of a BMP: the 14-byte file header, the 4-byte size of the
// information header, then 12 (OS/2 core) or at least 36 more bytes of it.
constexpr long fileHeaderSize = 14;
constexpr long coreHeaderSize = 12;
constexpr long infoHeaderSize = 40;
constexpr long compressionRgb = 0;
constexpr long compressionBitFields = 3;

std::uint32_t readU16(const Uint8* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8;
}

std::uint32_t readU32(const Uint8* at) {
    return readU16(at) | readU16(at + 2) << 16;
}

std::int32_t readS32(const Uint8* at) {
    return static_cast<std::int32_t>(readU32(at));
}

// What the header says, widened so that no sum below can overflow.
struct Header {
    long long width;
    long long height;  // negative: rows stored top-down
    long long bitsPerPixel;
    long long compression;
    long long colours;       // palette entries the file holds (bpp <= 8)
    long long paletteStart;  // where the palette begins
    long long entrySize;     // bytes per palette entry
    long long pixelStart;    // signed, as SDL seeks to it
};

// Reads the header from its first bytes; false when the file ends inside it.
bool readHeader(const Uint8* bytes, long count, Header& header) {
    if (count < fileHeaderSize + 4) {
        return false;
    }
    const long size = static_cast<long>(readU32(bytes + fileHeaderSize));
    const Uint8* info = bytes + fileHeaderSize + 4;
    header.pixelStart = readS32(bytes + 10);
    header.paletteStart = fileHeaderSize + size;
    if (size == coreHeaderSize) {
        if (count < fileHeaderSize + coreHeaderSize) {
            return false;
        }
        header.width = readU16(info);
        header.height = readU16(info + 2);
        header.bitsPerPixel = readU16(info + 6);
        header.compression = compressionRgb;
        header.colours = 0;
        header.entrySize = 3;
    } else {
        if (count < fileHeaderSize + infoHeaderSize) {
            return false;
        }
        header.width = readS32(info);
        header.height = readS32(info + 4);
        header.bitsPerPixel = readU16(info + 10);
        header.compression = readU32(info + 12);
        header.colours = readU32(info + 28);
        header.entrySize = 4;
        if (size == infoHeaderSize && header.compression == compressionBitFields) {
            header.paletteStart += 12;  // the three colour masks
        }
    }
    if (header.bitsPerPixel <= 8 && header.colours == 0) {
        header.colours = 1LL << header.bitsPerPixel;
    }
    return true;
}

// Why the picture must not be loaded, or "" to hand the file to SDL. The
// checks run in the order SDL 1.2.15's loader makes its own and use its
// words, so that a file it refuses keeps its line on every implementation;
// the others close what it lets through: a height of -2^31, depths it cannot
// convert and pixels the file does not hold (refused before the surface is
// allocated).
std::string refusal(const Header& header, long long fileSize) {
    const long long depth = header.bitsPerPixel;
    if (header.width <= 0 || header.height == 0) {
        return "BMP file with bad dimensions (" + std::to_string(header.width) + "x" +
               std::to_string(header.height) + ")";
    }
    if (depth < 8 && depth != 1 && depth != 4) {
        return std::to_string(depth) + "-bpp BMP images are not supported";
    }
    if (header.compression != compressionRgb && header.compression != compressionBitFields) {
        return "Compressed BMP files not supported";
    }
    // SDL's own bounds; its test misses -2^31, whose magnitude overflows.
    const long long rows = header.height < 0 ? -header.height : header.height;
    if (header.width > maxBitmapWidth || (rows > maxBitmapHeight && header.height != INT32_MIN)) {
        return "Width or height is too large";
    }
    if (depth <= 8 && header.colours > 256) {
        return "BMP file has an invalid number of colors";
    }
    if (header.height == INT32_MIN) {
        return "Width or height is too large";
    }
    if (header.pixelStart < 0) {
        return "Error seeking in datastream";
    }
    if (depth <= 8 && header.paletteStart + header.colours * header.entrySize > fileSize) {
        return "Error reading from datastream";
    }
    // Rows are padded to four bytes. 1- and 4-bit rows may lack the last
    // row's padding; the others must hold it.
    if (depth < 8) {
        const long long stride = (header.width * depth + 31) / 32 * 4;
        const long long lastRow = (header.width * depth + 7) / 8;
        if (header.pixelStart + stride * (rows - 1) + lastRow > fileSize) {
            return "Error reading from BMP";
        }
    } else {
        const long long stride = (header.width * ((depth + 7) / 8) + 3) / 4 * 4;
        if (header.pixelStart + stride * rows > fileSize) {
            return "Error reading from datastream";
        }
    }
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32) {
        return std::to_string(depth) + "-bpp BMP images are not supported";
    }
    return "";
}

// A surface the game can convert, key and blit, whatever made it.
bool usable(const SDL_Surface& surface) {
    const int bytes = surface.format->BytesPerPixel;
    return surface.w > 0 && surface.h > 0 && surface.w <= maxBitmapWidth &&
           surface.h <= maxBitmapHeight && surface.pixels != nullptr && bytes >= 1 && bytes <= 4 &&
           (surface.format->BitsPerPixel + 7) / 8 == bytes && surface.pitch >= surface.w * bytes;
}

SurfacePtr refuse(const std::string& reason) {
    SDL_SetError("%s", reason.c_str());
    return nullptr;
}

}  // namespace

SurfacePtr loadBitmap(const char* path) {
    std::string why;
    SurfacePtr loaded = loadBitmap(openBitmapSource(path, why));
    if (!why.empty()) {
        std::fflush(stdout);
        std::fprintf(stderr, "%s: cannot be read: %s\n", path, why.c_str());
    }
    return loaded;
}

SurfacePtr loadBitmapSayingWhy(const char* path) {
    std::string why;
    SurfacePtr loaded = loadBitmap(openBitmapSource(path, why));
    if (!why.empty()) {
        SDL_SetError("Couldn't open %s: %s", path, why.c_str());
    }
    return loaded;
}

SurfacePtr loadBitmap(SDL_RWops* source) {
    if (source == nullptr) {
        return nullptr;  // SDL has said why it could not open it
    }
    Uint8 bytes[fileHeaderSize + infoHeaderSize] = {};
    const long long fileSize = SDL_RWseek(source, 0, RW_SEEK_END);
    long count = 0;
    if (SDL_RWseek(source, 0, RW_SEEK_SET) == 0) {
        const int got = SDL_RWread(source, bytes, 1, sizeof bytes);
        count = got > 0 ? got : 0;
    }
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
        // SDL 1.2.15 reads a header cut short into whatever its variables
        // held before, and may take that for a picture. A BMP whose size
        // cannot be told (beyond 2 GB) cannot be checked.
        Header header{};
        const std::string reason = fileSize < 0 ? "Error seeking in datastream"
                                   : readHeader(bytes, count, header)
                                       ? refusal(header, fileSize)
                                       : "Error reading from datastream";
        if (!reason.empty()) {
            SDL_RWclose(source);
            return refuse(reason);
        }
    }
    SDL_RWseek(source, 0, RW_SEEK_SET);
    SurfacePtr loaded(SDL_LoadBMP_RW(source, 1));
    if (loaded && !usable(*loaded)) {
        return refuse("BMP file gave an unusable " + std::to_string(loaded->w) + "x" +
                      std::to_string(loaded->h) + " " +
                      std::to_string(loaded->format->BitsPerPixel) + "-bpp picture");
    }
    return loaded;
}
