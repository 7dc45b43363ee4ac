#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

// The sound tool's own noise: a 32-bit xorshift seeded by each source, so
// that every run makes the same bytes.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state(seed != 0 ? seed : 0x9e3779b9u) {}
    // A value in [-1, 1).
    double next();

  private:
    std::uint32_t state;
};

// One oscillator: a waveform stepped through its cycle sample by sample.
class Waveform {
  public:
    enum class Shape { Sine, Square, Triangle, Saw, Noise };

    // The shape of that name; false when there is none.
    static bool shapeNamed(const std::string& name, Shape& shape);

    Waveform(Shape shape, std::uint32_t seed) : shape(shape), noise(seed) {}
    // The next sample, in [-1, 1], at this frequency. Noise holds each value
    // for one cycle, so its pitch still slides.
    double next(double frequency);

  private:
    Shape shape;
    Noise noise;
    double phase = 0.0;
    double held = 0.0;
};

// Scales the samples so the loudest reaches `peakDecibels` below full scale
// (never clipping) and rounds them to 16 bits.
std::vector<std::int16_t> toSixteenBits(const std::vector<double>& samples, double peakDecibels);

// A name's hash, for the seed of a source that gives none.
std::uint32_t seedOf(const std::string& name);

}  // namespace soundgen
