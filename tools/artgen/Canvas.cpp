/*
 * Holds a picture as rows of RGB pixels, draws simple shapes and textures on it and writes it out
 * as a BMP. Shapes end in set, which drops points outside the picture, so callers may draw across
 * an edge. Textures come from noise, a pure function of position and seed, either directly for
 * grain or through smoothNoise for patches. Layers work by a key colour: draw on a canvas filled
 * with it, call outline, then overlay the result on another canvas.
 */
#include "Canvas.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace artgen {

// The result is not clamped, so amount has to stay within 0 to 256. The division drops the
// fraction: from 10 to 20 with amount 140 adds 1400 / 256 = 5 and gives 15.
Rgb mix(Rgb a, Rgb b, int amount) {
    auto channel = [amount](int from, int to) {
        return static_cast<std::uint8_t>(from + (to - from) * amount / 256);
    };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b)};
}

Rgb scaled(Rgb colour, int percent) {
    auto channel = [percent](int value) {
        return static_cast<std::uint8_t>(std::clamp(value * percent / 100, 0, 255));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

std::uint32_t noise(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so overflow and negative coordinates give the same
    // bits everywhere. Changing a constant here changes every texture.
    std::uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

int smoothNoise(int x, int y, int cell, int period, std::uint32_t seed) {
    const int cells = period / cell;
    // Adding the period before the second remainder brings negative positions into range: with
    // period 50 and cell 5, x = -3 becomes 47, which is cell 9 with offset 2.
    const int gx = (x % period + period) % period / cell;
    const int gy = (y % period + period) % period / cell;
    const int fx = (x % period + period) % period % cell;
    const int fy = (y % period + period) % period % cell;
    auto corner = [&](int cx, int cy) {
        // The remainder makes the corner after the last cell the first one again, which closes the
        // seam at the end of the period.
        return static_cast<int>(noise(cx % cells, cy % cells, seed) % 256);
    };
    // Weights the four corners by closeness. The weights add up to cell * cell, so the one
    // division at the end brings the result back to 0..255.
    const int top = corner(gx, gy) * (cell - fx) + corner(gx + 1, gy) * fx;
    const int bottom = corner(gx, gy + 1) * (cell - fx) + corner(gx + 1, gy + 1) * fx;
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

Canvas::Canvas(int width, int height, Rgb fill)
    : w(width), h(height), pixels(static_cast<std::size_t>(width * height), fill) {}

Rgb Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        // Black, which need not be the key colour of a layer, so code that looks at neighbours has
        // to check the bounds itself.
        return {};
    }
    return pixels[static_cast<std::size_t>(y * w + x)];
}

void Canvas::set(int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        return;
    }
    pixels[static_cast<std::size_t>(y * w + x)] = colour;
}

void Canvas::fillRect(int x, int y, int width, int height, Rgb colour) {
    for (int row = y; row < y + height; ++row) {
        for (int column = x; column < x + width; ++column) {
            set(column, row, colour);
        }
    }
}

namespace {

// With both radii 2 the limit is 25 * 25 = 625: offset (2, 1) gives 400 + 100 and is inside, (2,
// 2) gives 800 and is outside, so only the corners of the 5 by 5 square are cut. The products grow
// with the fourth power of the radius, hence 64 bits.
bool insideEllipse(int dx, int dy, int rx, int ry) {
    // Integer form of (dx/rx)^2 + (dy/ry)^2 <= 1, with a half-pixel margin
    // so that small ellipses look round.
    const long long a = static_cast<long long>(rx) * 2 + 1;
    const long long b = static_cast<long long>(ry) * 2 + 1;
    const long long px = static_cast<long long>(dx) * 2;
    const long long py = static_cast<long long>(dy) * 2;
    return px * px * b * b + py * py * a * a <= a * a * b * b;
}

}  // namespace

void Canvas::fillEllipse(int cx, int cy, int rx, int ry, Rgb colour) {
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (insideEllipse(dx, dy, rx, ry)) {
                set(cx + dx, cy + dy, colour);
            }
        }
    }
}

// A pixel is scaled once per call, but overlapping calls multiply: 60 percent twice leaves 36.
void Canvas::shadeEllipse(int cx, int cy, int rx, int ry, int percent) {
    for (int dy = -ry; dy <= ry; ++dy) {
        for (int dx = -rx; dx <= rx; ++dx) {
            if (insideEllipse(dx, dy, rx, ry) && cx + dx >= 0 && cy + dy >= 0 && cx + dx < w &&
                cy + dy < h) {
                set(cx + dx, cy + dy, scaled(get(cx + dx, cy + dy), percent));
            }
        }
    }
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb colour) {
    // Bresenham: every step lands on a whole pixel.
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // Both end points are drawn. From (15, 40) to (30, 39) the error starts at 15 - 1 = 14 and
    // falls by 1 per column; at x = 22 it is 7, and twice that is no more than 15, so y steps too
    // and the last eight pixels lie in row 39.
    int error = dx + dy;
    while (true) {
        set(x0, y0, colour);
        if (x0 == x1 && y0 == y1) {
            break;
        }
        // Taken once before either step, so both tests judge the same error and a diagonal move is
        // possible.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

void Canvas::mottle(Rgb base, Rgb light, Rgb dark, std::uint32_t seed) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The width is the period in both directions, so the pattern meets itself on all sides
            // only if the picture is square and its side a multiple of 5.
            const int patch = smoothNoise(x, y, 5, w, seed);
            const int grain = static_cast<int>(noise(x, y, seed + 1) % 256);
            // Patches count for three fifths and grain for two, which frays the patch edges: patch
            // 200 with grain 100 gives 160, the base colour, but with grain 130 it gives 172, the
            // light one.
            const int value = (patch * 3 + grain * 2) / 5;
            set(x, y, value > 168 ? light : value < 88 ? dark : base);
        }
    }
}

void Canvas::speckle(Rgb colour, int perMille, std::uint32_t seed) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // For one seed, a higher perMille keeps the pixels a lower one chose and adds more.
            if (static_cast<int>(noise(x, y, seed) % 1000) < perMille) {
                set(x, y, colour);
            }
        }
    }
}

void Canvas::speckleShape(Rgb colour, int perMille, std::uint32_t seed, Rgb clear) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (get(x, y) != clear && static_cast<int>(noise(x, y, seed) % 1000) < perMille) {
                set(x, y, colour);
            }
        }
    }
}

void Canvas::outline(Rgb clear, Rgb colour) {
    // Neighbours are read from a copy; otherwise ring pixels just drawn would count as part of the
    // shape and the outline would spread right and down.
    const Canvas before = *this;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (before.get(x, y) != clear) {
                continue;
            }
            // A neighbour beyond the edge counts as empty, so a shape cut off by the border gets
            // no line there.
            const bool touches = (x > 0 && before.get(x - 1, y) != clear) ||
                                 (x + 1 < w && before.get(x + 1, y) != clear) ||
                                 (y > 0 && before.get(x, y - 1) != clear) ||
                                 (y + 1 < h && before.get(x, y + 1) != clear);
            if (touches) {
                set(x, y, colour);
            }
        }
    }
}

void Canvas::overlay(const Canvas& layer, Rgb clear) {
    for (int y = 0; y < std::min(h, layer.h); ++y) {
        for (int x = 0; x < std::min(w, layer.w); ++x) {
            if (layer.get(x, y) != clear) {
                set(x, y, layer.get(x, y));
            }
        }
    }
}

void Canvas::copyFrom(const Canvas& source, int x, int y) {
    for (int row = 0; row < source.h; ++row) {
        for (int column = 0; column < source.w; ++column) {
            set(x + column, y + row, source.get(column, row));
        }
    }
}

namespace {

// Lowest byte first, whatever the machine's own order: 54 in four bytes is 36 00 00 00 in hex.
void putLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

}  // namespace

bool Canvas::saveBmp(const std::string& path, std::string& error) const {
    // A plain 24-bit BMP, rows bottom-up, each padded to four bytes: the
    // layout every BMP reader knows. Written byte by byte, so the files are
    // the same whichever SDL the machine has.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>((w * 3 + 3) / 4 * 4);
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(h);
    const std::uint32_t headerBytes = 14 + 40;
    std::string out;
    out += "BM";
    putLittleEndian(out, headerBytes + imageBytes, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, headerBytes, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, static_cast<std::uint32_t>(w), 4);
    putLittleEndian(out, static_cast<std::uint32_t>(h), 4);
    putLittleEndian(out, 1, 2);   // planes
    putLittleEndian(out, 24, 2);  // bits per pixel
    putLittleEndian(out, 0, 4);   // no compression
    putLittleEndian(out, imageBytes, 4);
    out.append(4 * 4, '\0');  // resolution and palette: none
    for (int y = h - 1; y >= 0; --y) {
        const std::size_t rowStart = out.size();
        for (int x = 0; x < w; ++x) {
            const Rgb colour = get(x, y);
            // BMP stores blue first.
            out.push_back(static_cast<char>(colour.b));
            out.push_back(static_cast<char>(colour.g));
            out.push_back(static_cast<char>(colour.r));
        }
        out.append(rowBytes - (out.size() - rowStart), '\0');
    }
    // Binary mode keeps Windows from putting a carriage return before each byte of value 10. A
    // file that did not open makes the write fail too, so one test covers both.
    std::ofstream file(path, std::ios::binary);
    if (!file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace artgen
