#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SourceText.h"
#include "Waveform.h"

namespace soundgen {

// One sound effect made from its text description:
//
//   length 0.12          seconds (well under half a second)
//   wave square          sine, square, triangle, saw or noise
//   pitch 1400 300       Hz at the start and at the end (a sliding pitch)
//   notes 880 1320       or: Hz of equal steps, one after another
//   vibrato 30 80        Hz and cents of a wobble in pitch (optional)
//   noise 0.4            how much white noise is mixed in, 0 to 1 (optional)
//   attack 0.002         seconds of rising level at the start (optional)
//   decay 2              how fast the level falls to nothing at the end:
//                        (1 - time)^decay after the attack (optional, 1)
//   level -4             the loudest sample, in decibels below full scale
//   seed 7               the noise's seed (optional; else from the name)
class Effect {
  public:
    // The longest an effect may be, in seconds.
    static constexpr double maxLength = 0.45;

    // Reads the description; false (with problems) when it is not valid.
    bool read(const SourceText& source, const std::string& name,
              std::vector<std::string>& problems);
    std::vector<std::int16_t> render() const;

    double level() const { return peakDecibels; }

  private:
    double length = 0.0;
    Waveform::Shape shape = Waveform::Shape::Sine;
    std::vector<double> pitches;
    bool stepped = false;
    double vibratoRate = 0.0;
    double vibratoCents = 0.0;
    double noiseMix = 0.0;
    double attack = 0.0;
    double decay = 1.0;
    double peakDecibels = 0.0;
    std::uint32_t seed = 0;
};

}  // namespace soundgen
