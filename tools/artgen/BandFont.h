#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// The letters of the band under the play field: font.txt in the art
// directory, printable ASCII in 5 by 7 pixels, compiled into the game as a
// header of bit rows (src/shell/BandGlyphs.h), so that the desktop and the
// page draw the same pixels with no font file and no font library.
class BandFont {
  public:
    static constexpr int first = 32;
    static constexpr int count = 95;
    static constexpr int width = 5;
    static constexpr int height = 7;

    // Reads ART_DIRECTORY/font.txt; adds a line per problem and returns
    // false on any. Every character from space to '~' must be there once.
    bool read(const std::string& artDirectory, std::vector<std::string>& problems);

    // The header the game compiles, as text.
    std::string header() const;

  private:
    // Per character, its rows top first; bit 4 is the leftmost pixel.
    std::vector<std::vector<std::uint8_t>> glyphs;
};

}  // namespace artgen
