/*
 * Reads a sound effect from keyed lines of text and renders it to 16-bit samples. read() fills the
 * fields and adds whatever is wrong to the caller's list. render() relies on read() having
 * returned true: it takes the first pitch and divides by the durations without checking them. For
 * each sample it works out a frequency, mixes the waveform with noise and applies an envelope, and
 * toSixteenBits gets the result with the peak level.
 */
#include "Effect.h"

#include <cmath>

#include "world/SoundFile.h"

namespace soundgen {

namespace {
constexpr double pi = 3.14159265358979323846;
}

bool Effect::read(const SourceText& source, const std::string& name,
                  std::vector<std::string>& problems) {
    // The list may already hold problems from elsewhere, so success means that none were added
    // here.
    const std::size_t before = problems.size();
    // The name gives the seed, so an effect sounds the same on each run; a seed line replaces it.
    seed = seedOf(name);
    bool hasLevel = false;
    for (const SourceText::Line& line : source.lines()) {
        std::vector<double> values;
        if (line.key == "wave") {
            if (line.values.size() != 1 || !Waveform::shapeNamed(line.values[0], shape)) {
                problems.push_back(
                    source.where(line, "wave is sine, square, triangle, saw or noise"));
            }
            continue;
        }
        if (!source.numbers(line, values, problems)) {
            continue;
        }
        // Reports a wrong number of values itself. A known key that fails here falls through to
        // the last branch, whose list of names keeps it from being reported as unknown too.
        const auto expect = [&](std::size_t low, std::size_t high) {
            if (values.size() < low || values.size() > high) {
                problems.push_back(source.where(line, line.key + " takes " + std::to_string(low) +
                                                          (low == high ? "" : " or more") +
                                                          " values"));
                return false;
            }
            return true;
        };
        if (line.key == "length" && expect(1, 1)) {
            length = values[0];
        } else if (line.key == "pitch" && expect(1, 2)) {
            pitches = values;
            stepped = false;
        } else if (line.key == "notes" && expect(1, 16)) {
            pitches = values;
            stepped = true;
        } else if (line.key == "vibrato" && expect(2, 2)) {
            vibratoRate = values[0];
            vibratoCents = values[1];
        } else if (line.key == "noise" && expect(1, 1)) {
            noiseMix = values[0];
        } else if (line.key == "attack" && expect(1, 1)) {
            attack = values[0];
        } else if (line.key == "decay" && expect(1, 1)) {
            decay = values[0];
        } else if (line.key == "level" && expect(1, 1)) {
            peakDecibels = values[0];
            hasLevel = true;
        } else if (line.key == "seed" && expect(1, 1)) {
            seed = static_cast<std::uint32_t>(values[0]);
        } else if (line.key != "length" && line.key != "pitch" && line.key != "notes" &&
                   line.key != "vibrato" && line.key != "noise" && line.key != "attack" &&
                   line.key != "decay" && line.key != "level" && line.key != "seed") {
            problems.push_back(source.where(line, "unknown key '" + line.key + "'"));
        }
    }
    const std::string file = source.path() + ": ";
    // The checks are written as negated ranges so that NaN, for which every such comparison is
    // false, is refused as well.
    if (!(length > 0.0 && length <= maxLength)) {
        problems.push_back(file + "length must be above 0 and at most " +
                           std::to_string(maxLength).substr(0, 4) + " seconds");
    }
    if (pitches.empty()) {
        problems.push_back(file + "no pitch or notes");
    }
    for (double pitch : pitches) {
        if (!(pitch >= 20.0 && pitch <= soundfile::sampleRate / 2.0)) {
            problems.push_back(file + "pitches lie between 20 Hz and half the sample rate");
        }
    }
    if (!(noiseMix >= 0.0 && noiseMix <= 1.0) || !(attack >= 0.0 && attack < length) ||
        !(decay > 0.0 && decay <= 8.0)) {
        problems.push_back(file + "noise is 0 to 1, attack shorter than the length, decay 0 to 8");
    }
    if (!hasLevel || !(peakDecibels <= -1.0 && peakDecibels >= -40.0)) {
        problems.push_back(file + "level is between -40 and -1 decibels");
    }
    return problems.size() == before;
}

std::vector<std::int16_t> Effect::render() const {
    const long count = std::lround(length * soundfile::sampleRate);
    Waveform tone(shape, seed);
    Noise white(seed ^ 0x5bd1e995u);
    std::vector<double> samples;
    samples.reserve(count);
    for (long i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / soundfile::sampleRate;
        const double along = static_cast<double>(i) / count;
        double frequency = pitches.front();
        if (stepped) {
            // along stays below 1, so the index stays inside the list: with 4 notes, 0.5 gives
            // index 2 and 0.99 gives 3.
            frequency = pitches[static_cast<std::size_t>(along * pitches.size())];
        } else if (pitches.size() == 2) {
            // The glide moves by equal ratios, as pitch is heard: from 400 to 100 Hz it passes 200
            // Hz halfway, not 250.
            frequency = pitches[0] * std::pow(pitches[1] / pitches[0], along);
        }
        // 1200 cents make an octave, so a depth of 100 swings the pitch a semitone up and down.
        if (vibratoCents > 0.0) {
            frequency *=
                std::pow(2.0, vibratoCents / 1200.0 * std::sin(2.0 * pi * vibratoRate * time));
        }
        const double value = (1.0 - noiseMix) * tone.next(frequency) + noiseMix * white.next();
        double envelope = 1.0;
        if (time < attack) {
            envelope = time / attack;
        } else {
            // Falls from 1 at the end of the attack towards 0 at the end of the sound. With length
            // 0.5, attack 0.1 and decay 2, time 0.3 gives 0.5 squared, or 0.25. An attack of 0
            // comes straight here, so the division by attack is not reached.
            envelope = std::pow(1.0 - (time - attack) / (length - attack), decay);
        }
        samples.push_back(value * envelope);
    }
    return toSixteenBits(samples, peakDecibels);
}

}  // namespace soundgen
