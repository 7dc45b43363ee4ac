#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SourceText.h"
#include "Waveform.h"

namespace soundgen {

// A looping tune made from a text score:
//
//   tempo 96                  beats a minute
//   level -22                 the loudest sample, in decibels below full scale
//   voice lead triangle 1.0   a voice: its name, waveform and loudness
//   lead A4 1 C5 0.5 - 0.5    its notes: a name (C4 is middle C; # sharp,
//                             b flat; - a rest) and a length in beats.
//                             Lines of one voice follow on from each other.
//
// Every voice must last the same number of beats: that is the loop. Each
// note rises and dies away inside its own length, so the loop's end meets
// its start without a click.
class Score {
  public:
    // The longest a tune may be, in seconds.
    static constexpr double maxLength = 10.0;

    bool read(const SourceText& source, const std::string& name,
              std::vector<std::string>& problems);
    std::vector<std::int16_t> render() const;

    double level() const { return peakDecibels; }

  private:
    struct Note {
        double frequency;  // 0 for a rest
        double beats;
    };
    struct Voice {
        std::string name;
        Waveform::Shape shape;
        double loudness;
        std::vector<Note> notes;
        double beats() const;
    };

    static bool frequencyOf(const std::string& note, double& frequency);

    double tempo = 0.0;
    double peakDecibels = 0.0;
    std::vector<Voice> voices;
    std::uint32_t seed = 0;
};

}  // namespace soundgen
