#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// a + (b - a) * amount / 256: amount 0 gives a, 256 gives b.
Rgb mix(Rgb a, Rgb b, int amount);
// The colour scaled by percent (below 100 darkens, above lightens), clamped.
Rgb scaled(Rgb colour, int percent);

// The same pseudo-random value for the same arguments on every machine, so
// the generated art never changes unless its sources do.
std::uint32_t noise(int x, int y, std::uint32_t seed);
// Noise that changes gently, 0..255, from values on a grid of `cell`
// pixels; it repeats every `period` pixels (a multiple of cell), so a
// tile's pattern runs on into the next tile.
int smoothNoise(int x, int y, int cell, int period, std::uint32_t seed);

// An RGB picture to draw on. Every drawing call clips to the picture.
class Canvas {
  public:
    Canvas(int width, int height, Rgb fill);

    int width() const { return w; }
    int height() const { return h; }
    Rgb get(int x, int y) const;
    void set(int x, int y, Rgb colour);

    void fillRect(int x, int y, int width, int height, Rgb colour);
    void fillEllipse(int cx, int cy, int rx, int ry, Rgb colour);
    // Scales every pixel inside the ellipse: a soft shadow or a highlight.
    void shadeEllipse(int cx, int cy, int rx, int ry, int percent);
    void line(int x0, int y0, int x1, int y1, Rgb colour);
    // Patches of the three colours, mostly the first, repeating with the
    // picture's size.
    void mottle(Rgb base, Rgb light, Rgb dark, std::uint32_t seed);
    // About `perMille` pixels in a thousand take the colour.
    void speckle(Rgb colour, int perMille, std::uint32_t seed);
    // The same, leaving `clear` pixels alone: speckles a shape on a layer.
    void speckleShape(Rgb colour, int perMille, std::uint32_t seed, Rgb clear);
    // Every `clear` pixel next to (4-connected) a pixel that is not `clear`
    // takes the colour: rings whatever was drawn on a clear layer.
    void outline(Rgb clear, Rgb colour);
    // Copies the layer's pixels that are not `clear` onto this picture.
    void overlay(const Canvas& layer, Rgb clear);
    // Copies the whole source with its top-left corner at (x, y).
    void copyFrom(const Canvas& source, int x, int y);

    // Writes a 24-bit BMP. False with a message on failure.
    bool saveBmp(const std::string& path, std::string& error) const;

  private:
    int w;
    int h;
    std::vector<Rgb> pixels;
};

}  // namespace artgen
