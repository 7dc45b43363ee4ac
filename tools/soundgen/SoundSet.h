#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace soundgen {

// Every sound the game plays, made from the sources in one directory: for
// each sound file NAME.wav of a world, NAME.txt describes it (an effect,
// or the score of the theme).
class SoundSet {
  public:
    // All the effects together stay under this many bytes.
    static constexpr std::size_t maxEffectBytes = 200 * 1024;
    // The theme's loudest sample lies at least this far under the quietest
    // effect's.
    static constexpr double themeHeadroom = 10.0;

    explicit SoundSet(std::string soundDirectory);

    // Makes all sounds; adds a line per problem and returns false on any.
    bool build(std::vector<std::string>& problems);
    // Writes every sound as DIRECTORY/NAME.wav.
    bool write(const std::string& directory, std::vector<std::string>& problems) const;
    // The file names, in the order they are made.
    std::vector<std::string> fileNames() const;
    // One line per sound: its name, length and levels.
    std::vector<std::string> describe() const;

  private:
    struct Made {
        std::string name;
        std::vector<std::int16_t> samples;
        bool theme;
    };

    std::string soundDirectory;
    std::vector<Made> sounds;
};

}  // namespace soundgen
