/*
 * Turns the parsed lines of a score into voices made of notes, then mixes those voices into one
 * run of 16-bit samples. read() must have returned true before render(), which divides by the
 * tempo and takes the first voice's length without checking either. In render() each voice runs
 * its own oscillator through its notes and adds to one shared mix, which is scaled to the wanted
 * level only at the end.
 */
#include "Score.h"

#include <cmath>
#include <cstdlib>

#include "world/SoundFile.h"

namespace soundgen {

// An empty voice gives 0, so read() reports it as lasting a different time from a first voice that
// has notes.
double Score::Voice::beats() const {
    double total = 0.0;
    for (const Note& note : notes) {
        total += note.beats;
    }
    return total;
}

// Takes a letter, an optional accidental and one octave digit from 0 to 8; anything else but a
// rest returns false and leaves the frequency untouched.
bool Score::frequencyOf(const std::string& note, double& frequency) {
    if (note == "-") {
        frequency = 0.0;
        return true;
    }
    static const std::string letters = "CDEFGAB";
    static const int semitones[] = {0, 2, 4, 5, 7, 9, 11};
    if (note.size() < 2 || letters.find(note[0]) == std::string::npos) {
        return false;
    }
    int semitone = semitones[letters.find(note[0])];
    std::size_t at = 1;
    if (note[at] == '#' || note[at] == 'b') {
        semitone += note[at] == '#' ? 1 : -1;
        ++at;
    }
    // The length is tested first, so "Bb" without an octave fails before a digit is looked for
    // behind its end.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8') {
        return false;
    }
    const int octave = note[at] - '0';
    // A4 is 440 Hz and 9 semitones above C4.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    // Each semitone multiplies the frequency by 2^(1/12). "Bb3" is semitone 11 - 1 = 10, so (3 -
    // 4) * 12 + 10 - 9 = -11 and about 233.1 Hz.
    frequency = 440.0 * std::pow(2.0, fromA4 / 12.0);
    return true;
}

bool Score::read(const SourceText& source, const std::string& name,
                 std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    seed = seedOf(name);
    bool hasLevel = false;
    for (const SourceText::Line& line : source.lines()) {
        std::vector<double> values;
        if (line.key == "tempo" || line.key == "level") {
            if (!source.numbers(line, values, problems)) {
                continue;
            }
            if (values.size() != 1) {
                problems.push_back(source.where(line, line.key + " takes one value"));
            } else if (line.key == "tempo") {
                tempo = values[0];
            } else {
                peakDecibels = values[0];
                hasLevel = true;
            }
        } else if (line.key == "voice") {
            Voice voice{"", Waveform::Shape::Sine, 0.0, {}};
            char* end = nullptr;
            if (line.values.size() != 3 || !Waveform::shapeNamed(line.values[1], voice.shape)) {
                problems.push_back(source.where(line, "voice NAME WAVE LOUDNESS"));
                continue;
            }
            voice.name = line.values[0];
            voice.loudness = std::strtod(line.values[2].c_str(), &end);
            // The negated range test also turns away NaN, which strtod accepts and which fails
            // both comparisons.
            if (*end != '\0' || !(voice.loudness > 0.0 && voice.loudness <= 1.0)) {
                problems.push_back(source.where(line, "a voice's loudness is above 0, at most 1"));
                continue;
            }
            voices.push_back(voice);
        } else {
            // The search runs to the end, so the latest voice of a name gets the notes. The
            // pointer serves this line only, because a later push_back into voices may move them.
            Voice* voice = nullptr;
            for (Voice& known : voices) {
                if (known.name == line.key) {
                    voice = &known;
                }
            }
            if (voice == nullptr) {
                problems.push_back(source.where(line, "no voice '" + line.key + "'"));
                continue;
            }
            if (line.values.size() % 2 != 0) {
                problems.push_back(source.where(line, "notes come as NOTE BEATS pairs"));
                continue;
            }
            for (std::size_t i = 0; i < line.values.size(); i += 2) {
                Note note{0.0, 0.0};
                char* end = nullptr;
                note.beats = std::strtod(line.values[i + 1].c_str(), &end);
                // A bad pair is dropped but the rest of the line is still read, so one run can
                // report several.
                if (!frequencyOf(line.values[i], note.frequency) || *end != '\0' ||
                    !(note.beats > 0.0)) {
                    problems.push_back(source.where(
                        line, "'" + line.values[i] + " " + line.values[i + 1] + "' is not a note"));
                    continue;
                }
                voice->notes.push_back(note);
            }
        }
    }
    const std::string file = source.path() + ": ";
    if (!(tempo >= 20.0 && tempo <= 400.0)) {
        problems.push_back(file + "tempo is 20 to 400 beats a minute");
    }
    if (!hasLevel || !(peakDecibels <= -1.0 && peakDecibels >= -40.0)) {
        problems.push_back(file + "level is between -40 and -1 decibels");
    }
    if (voices.empty() || voices[0].notes.empty()) {
        problems.push_back(file + "no notes");
    } else {
        for (const Voice& voice : voices) {
            // Lengths such as 0.1 beats have no exact binary form, so equal totals may differ by a
            // tiny amount.
            if (std::fabs(voice.beats() - voices[0].beats()) > 1e-9) {
                problems.push_back(file + "voice " + voice.name + " lasts " +
                                   std::to_string(voice.beats()) + " beats, voice " +
                                   voices[0].name + " " + std::to_string(voices[0].beats()));
            }
        }
        // A tempo out of range has only been noted so far, hence the test before dividing. 16
        // beats at 96 a minute last 16 * 60 / 96 = 10 seconds, which still passes.
        if (tempo > 0.0 && voices[0].beats() * 60.0 / tempo > maxLength) {
            problems.push_back(file + "the tune is longer than ten seconds");
        }
    }
    return problems.size() == before;
}

std::vector<std::int16_t> Score::render() const {
    const double samplesPerBeat = soundfile::sampleRate * 60.0 / tempo;
    const long total = std::lround(voices[0].beats() * samplesPerBeat);
    std::vector<double> mix(total, 0.0);
    std::uint32_t voiceSeed = seed;
    for (const Voice& voice : voices) {
        Waveform tone(voice.shape, voiceSeed++);
        double beat = 0.0;
        for (const Note& note : voice.notes) {
            // Both ends are rounded from the running beat, not from a rounded length, so
            // neighbouring notes meet exactly and rounding errors do not add up.
            const long start = std::lround(beat * samplesPerBeat);
            const long end = std::lround((beat + note.beats) * samplesPerBeat);
            beat += note.beats;
            // The beat has already moved on, so a rest still takes its time, as silence.
            if (note.frequency == 0.0) {
                continue;
            }
            // A soft start and a fall to nothing at the note's own end.
            const double rise = 0.02 * soundfile::sampleRate;
            for (long i = start; i < end; ++i) {
                const double along = static_cast<double>(i - start) / (end - start);
                // The first factor climbs from 0 to 1 in 20 ms; the second is 1 at the start and
                // about 0.35 halfway (0.5^1.5).
                const double envelope =
                    std::fmin(1.0, (i - start) / rise) * std::pow(1.0 - along, 1.5);
                mix[i] += voice.loudness * envelope * tone.next(note.frequency);
            }
        }
    }
    return toSixteenBits(mix, peakDecibels);
}

}  // namespace soundgen
