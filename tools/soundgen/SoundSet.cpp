/*
 * Makes each sound in memory from its text source, then checks the set as a whole: the bytes of
 * all effects together and the distance in level between theme and effects. build() has to run
 * first, since writing, naming and describing all work from the list it fills. That list is
 * emptied at the start of each build, and a source with problems adds nothing to it.
 */
#include "SoundSet.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "Effect.h"
#include "Score.h"
#include "SourceText.h"
#include "common/Constants.h"
#include "world/SoundFile.h"
#include "world/WorldFiles.h"

namespace soundgen {

namespace {

double decibels(double value) {
    // The logarithm of 0 is minus infinity, so silence gets -999 instead. A value of 16384 gives
    // about -6.0.
    return value > 0.0 ? 20.0 * std::log10(value / 32767.0) : -999.0;
}

double peakOf(const std::vector<std::int16_t>& samples) {
    double peak = 0.0;
    for (std::int16_t sample : samples) {
        peak = std::fmax(peak, std::fabs(static_cast<double>(sample)));
    }
    return peak;
}

double rmsOf(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (std::int16_t sample : samples) {
        // One factor is made a double so that the product and the sum are too; squares reach about
        // a billion each, and a few of them would overrun 32 bits.
        sum += static_cast<double>(sample) * sample;
    }
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}

}  // namespace

SoundSet::SoundSet(std::string soundDirectory) : soundDirectory(std::move(soundDirectory)) {}

bool SoundSet::build(std::vector<std::string>& problems) {
    const std::size_t before = problems.size();
    sounds.clear();
    std::size_t effectBytes = 0;
    double quietestEffect = 0.0;
    // Low enough that a theme which could not be read does not also bring the headroom problem
    // below.
    double themeLevel = -999.0;
    for (const std::string& file : worldfiles::sounds()) {
        // Cuts the four characters of ".wav", so each name in the list has to be at least that
        // long. The bare name also goes to read(), where Score takes its seed from it.
        const std::string name = file.substr(0, file.size() - 4);
        SourceText source;
        if (!source.read(soundDirectory + "/" + name + ".txt", problems)) {
            continue;
        }
        const bool theme = file == game::themeSound;
        if (theme) {
            Score score;
            if (score.read(source, name, problems)) {
                sounds.push_back({file, score.render(), true});
                themeLevel = score.level();
            }
        } else {
            Effect effect;
            if (effect.read(source, name, problems)) {
                sounds.push_back({file, effect.render(), false});
                // The size as a file: the header and two bytes a sample. The theme is not counted.
                effectBytes += soundfile::headerSize + 2 * sounds.back().samples.size();
                quietestEffect = std::fmin(quietestEffect, effect.level());
            }
        }
    }
    if (effectBytes >= maxEffectBytes) {
        problems.push_back("the effects take " + std::to_string(effectBytes) +
                           " bytes, more than " + std::to_string(maxEffectBytes));
    }
    // Compares the levels asked for in the sources, not measured ones. With the quietest effect at
    // -12 the theme may be at -22 but not at -21.
    if (themeLevel > quietestEffect - themeHeadroom) {
        problems.push_back("the theme must lie at least 10 decibels under the quietest effect");
    }
    return problems.size() == before;
}

bool SoundSet::write(const std::string& directory, std::vector<std::string>& problems) const {
    for (const Made& sound : sounds) {
        const std::string path = directory + "/" + sound.name;
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        const std::string bytes = soundfile::write(sound.samples);
        // A stream that did not open fails here too. The first failure ends the run, and files
        // written before it stay in the directory.
        if (!file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            problems.push_back(path + ": cannot be written");
            return false;
        }
    }
    return true;
}

std::vector<std::string> SoundSet::fileNames() const {
    std::vector<std::string> names;
    for (const Made& sound : sounds) {
        names.push_back(sound.name);
    }
    return names;
}

std::vector<std::string> SoundSet::describe() const {
    std::vector<std::string> lines;
    for (const Made& sound : sounds) {
        char line[160];
        // Length and levels are measured on the finished samples, so they show the result of
        // scaling and rounding rather than the numbers in the source.
        std::snprintf(line, sizeof line, "%-20s %5.0f ms  peak %6.1f dBFS  rms %6.1f dBFS%s",
                      sound.name.c_str(), 1000.0 * sound.samples.size() / soundfile::sampleRate,
                      decibels(peakOf(sound.samples)), decibels(rmsOf(sound.samples)),
                      sound.theme ? "  (loops)" : "");
        lines.push_back(line);
    }
    return lines;
}

}  // namespace soundgen
