/*
 * Provides the raw material of the sounds: repeatable noise, an oscillator that gives one sample
 * per call, the final scaling to 16 bits and a seed taken from a name. An oscillator carries its
 * phase, a fraction of a cycle from 0 up to 1, from call to call, so the frequency can change at
 * any sample without a jump in the wave.
 */
#include "Waveform.h"

#include <algorithm>
#include <cmath>

#include "world/SoundFile.h"

namespace soundgen {

namespace {
constexpr double pi = 3.14159265358979323846;
}

// These shifts never turn a state other than 0 into 0, and 0 would stay 0 for good, which is why
// the constructor replaces a zero seed. Dividing by 2^31 and taking 1 away maps a state of
// 3221225472 to 0.5.
double Noise::next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
}

bool Waveform::shapeNamed(const std::string& name, Shape& shape) {
    static const std::vector<std::pair<std::string, Shape>> names = {{"sine", Shape::Sine},
                                                                     {"square", Shape::Square},
                                                                     {"triangle", Shape::Triangle},
                                                                     {"saw", Shape::Saw},
                                                                     {"noise", Shape::Noise}};
    for (const auto& [known, value] : names) {
        if (known == name) {
            shape = value;
            return true;
        }
    }
    return false;
}

double Waveform::next(double frequency) {
    double value = 0.0;
    switch (shape) {
        case Shape::Sine:
            value = std::sin(2.0 * pi * phase);
            break;
        case Shape::Square:
            value = phase < 0.5 ? 1.0 : -1.0;
            break;
        case Shape::Triangle:
            // Starts at -1, passes 0 at phase 0.25, peaks at 1 at 0.5 and falls back again.
            value = 1.0 - 4.0 * std::fabs(phase - 0.5);
            break;
        case Shape::Saw:
            value = 2.0 * phase - 1.0;
            break;
        case Shape::Noise:
            // No value is held yet at the first call; later ones are drawn when the phase wraps.
            if (phase == 0.0) {
                held = noise.next();
            }
            value = held;
            break;
    }
    phase += frequency / soundfile::sampleRate;
    if (phase >= 1.0) {
        // Keeps the remainder, as 1.03 becomes 0.03; going back to 0 would stretch each cycle to
        // whole samples and put the pitch off.
        phase -= std::floor(phase);
        if (shape == Shape::Noise) {
            held = noise.next();
        }
    }
    return value;
}

std::vector<std::int16_t> toSixteenBits(const std::vector<double>& samples, double peakDecibels) {
    double loudest = 0.0;
    for (double sample : samples) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    const double peak = 32767.0 * std::pow(10.0, std::min(peakDecibels, 0.0) / 20.0);
    // Silence has no loudest sample to divide by, so it stays silent. At -20 decibels the peak is
    // 3276.7, and a loudest sample of 0.5 gives a scale of 6553.4.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (double sample : samples) {
        const long value = std::lround(sample * scale);
        out.push_back(static_cast<std::int16_t>(std::clamp(value, -32767L, 32767L)));
    }
    return out;
}

std::uint32_t seedOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    // Read as unsigned char so that bytes above 127 give the same seed on every platform. A change
    // to this hash changes the noise made from it, and with that the sound files.
    for (unsigned char c : name) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

}  // namespace soundgen
