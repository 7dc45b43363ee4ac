#pragma once

// A BMP file as its header fields, so that the bitmap fuzzer and the tests
// can set any field to any value, damaged ones included, and write the bytes.
// Reading a file back into fields lets the fuzzer mutate what it found.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace bmpfields {

inline constexpr std::uint32_t coreHeader = 12;
inline constexpr std::uint32_t infoHeader = 40;
inline constexpr std::uint32_t v4Header = 108;
inline constexpr std::uint32_t v5Header = 124;
inline constexpr std::uint32_t bitFields = 3;

struct BitmapFields {
    std::uint32_t headerSize = infoHeader;
    std::int32_t width = 4;  // 16 bits only in a core header
    std::int32_t height = 4;
    std::uint16_t planes = 1;
    std::uint16_t bitsPerPixel = 24;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t colours = 0;  // palette entries; 0 means all 2^bpp
    std::uint32_t masks[4] = {0, 0, 0, 0};
    // Written after a 40-byte header with bit fields (three of them), and
    // inside a v4 or v5 header (all four).
    bool automaticOffset = true;  // the pixels right after the palette
    std::uint32_t pixelOffset = 0;
    std::string palette;                   // the palette's bytes as stored
    std::string pixels;                    // the pixel bytes as stored
    std::size_t keep = std::string::npos;  // cut the file after this many bytes
};

inline void put(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

inline std::uint32_t get(const std::string& in, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    }
    return value;
}

inline bool masksAfterHeader(const BitmapFields& f) {
    return f.headerSize == infoHeader && f.compression == bitFields;
}

inline std::string toBytes(const BitmapFields& f) {
    std::string info;
    put(info, f.headerSize, 4);
    if (f.headerSize == coreHeader) {
        put(info, static_cast<std::uint32_t>(f.width), 2);
        put(info, static_cast<std::uint32_t>(f.height), 2);
        put(info, f.planes, 2);
        put(info, f.bitsPerPixel, 2);
    } else {
        put(info, static_cast<std::uint32_t>(f.width), 4);
        put(info, static_cast<std::uint32_t>(f.height), 4);
        put(info, f.planes, 2);
        put(info, f.bitsPerPixel, 2);
        put(info, f.compression, 4);
        put(info, f.imageSize, 4);
        put(info, 2835, 4);  // 72 dots per inch
        put(info, 2835, 4);
        put(info, f.colours, 4);
        put(info, 0, 4);  // important colours
        if (f.headerSize > infoHeader) {
            for (const std::uint32_t mask : f.masks) {
                put(info, mask, 4);
            }
            if (f.headerSize > info.size() && f.headerSize <= 4096) {
                info.append(f.headerSize - info.size(), '\0');
            }
        } else if (masksAfterHeader(f)) {
            for (int i = 0; i < 3; ++i) {
                put(info, f.masks[i], 4);
            }
        }
    }
    const std::uint32_t offset =
        f.automaticOffset ? static_cast<std::uint32_t>(14 + info.size() + f.palette.size())
                          : f.pixelOffset;
    std::string out = "BM";
    put(out, static_cast<std::uint32_t>(14 + info.size() + f.palette.size() + f.pixels.size()), 4);
    put(out, 0, 4);
    put(out, offset, 4);
    out += info;
    out += f.palette;
    out += f.pixels;
    if (f.keep < out.size()) {
        out.resize(f.keep);
    }
    return out;
}

// The fields of a file with a whole header; false for anything else. The
// palette is taken to run from the header to the pixel offset.
inline bool fromBytes(const std::string& in, BitmapFields& f) {
    if (in.size() < 18 || in[0] != 'B' || in[1] != 'M') {
        return false;
    }
    f = BitmapFields{};
    f.headerSize = get(in, 14, 4);
    f.automaticOffset = false;
    f.pixelOffset = get(in, 10, 4);
    std::size_t end = 14 + f.headerSize;
    if (f.headerSize == coreHeader) {
        if (in.size() < 26) {
            return false;
        }
        f.width = static_cast<std::int32_t>(get(in, 18, 2));
        f.height = static_cast<std::int32_t>(get(in, 20, 2));
        f.planes = static_cast<std::uint16_t>(get(in, 22, 2));
        f.bitsPerPixel = static_cast<std::uint16_t>(get(in, 24, 2));
    } else {
        if (f.headerSize < infoHeader || f.headerSize > 4096 || in.size() < end) {
            return false;
        }
        f.width = static_cast<std::int32_t>(get(in, 18, 4));
        f.height = static_cast<std::int32_t>(get(in, 22, 4));
        f.planes = static_cast<std::uint16_t>(get(in, 26, 2));
        f.bitsPerPixel = static_cast<std::uint16_t>(get(in, 28, 2));
        f.compression = get(in, 30, 4);
        f.imageSize = get(in, 34, 4);
        f.colours = get(in, 46, 4);
        if (f.headerSize > infoHeader) {
            for (std::size_t i = 0; i < 4 && 58 + 4 * i <= end; ++i) {
                f.masks[i] = get(in, 54 + 4 * i, 4);
            }
        } else if (masksAfterHeader(f)) {
            if (in.size() < end + 12) {
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                f.masks[i] = get(in, end + 4 * i, 4);
            }
            end += 12;
        }
    }
    const std::size_t pixelsAt =
        f.pixelOffset >= end && f.pixelOffset <= in.size() ? f.pixelOffset : end;
    f.palette = in.substr(end, pixelsAt - end);
    f.pixels = in.substr(pixelsAt);
    // Only the header's own layout changes on the way back.
    return toBytes(f).size() == in.size();
}

// Bytes of a deterministic pattern, each below `limit` (a palette's size).
inline std::string pattern(std::size_t count, unsigned limit = 256) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>((i * 37 + i / 7) % limit));
    }
    return bytes;
}

// A palette of `entries` distinct colours, 4 bytes each (3 in a core header).
inline std::string paletteOf(unsigned entries, int entryBytes = 4) {
    std::string bytes;
    for (unsigned i = 0; i < entries; ++i) {
        bytes.push_back(static_cast<char>(i * 5));
        bytes.push_back(static_cast<char>(255 - i));
        bytes.push_back(static_cast<char>(i * 11));
        if (entryBytes == 4) {
            bytes.push_back('\0');
        }
    }
    return bytes;
}

// The bytes of one padded row, and a complete picture of the given fields
// with every palette entry and pixel filled in.
inline std::size_t rowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

inline BitmapFields picture(int width, int height, int bitsPerPixel, unsigned colours = 0,
                            std::uint32_t headerSize = infoHeader) {
    BitmapFields f;
    f.headerSize = headerSize;
    f.width = width;
    f.height = height;
    f.bitsPerPixel = static_cast<std::uint16_t>(bitsPerPixel);
    f.colours = headerSize == coreHeader ? 0 : colours;
    const unsigned entries = bitsPerPixel > 8 ? 0 : colours ? colours : 1u << bitsPerPixel;
    f.palette = paletteOf(entries, headerSize == coreHeader ? 3 : 4);
    const int rows = height < 0 ? -height : height;
    // Indices within the palette: 1- and 4-bit pixels pack two or eight a
    // byte, so only full palettes take arbitrary bytes.
    const unsigned limit = bitsPerPixel == 8 && entries < 256 ? entries : 256;
    f.pixels = pattern(rowBytes(width, bitsPerPixel) * rows, limit);
    return f;
}

}  // namespace bmpfields
