#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Canvas.h"

namespace artgen {

// The one set of colours all the art is drawn from. Each line of the
// palette file reads "name R G B", optionally followed by the single letter
// that stands for the colour in pixel maps; '#' starts a comment.
class Palette {
  public:
    // The game's transparent colour. Its letter in pixel maps is '.'.
    static constexpr Rgb transparent{255, 0, 255};

    // Reads the file; adds one line per problem and returns false on any.
    bool load(const std::string& path, std::vector<std::string>& problems);

    // The colour of that name. An unknown name gives black and is
    // remembered, so the caller can report it (see unknownNames).
    Rgb colour(const std::string& name) const;
    // The colour a pixel-map letter stands for; false for an unknown letter.
    bool letter(char symbol, Rgb& colour) const;
    const std::set<std::string>& unknownNames() const { return unknown; }

    // Whether the game would draw this colour transparent, or nearly so:
    // in 16-bit colour, shades near magenta collapse onto it.
    static bool tooCloseToTransparent(Rgb colour);

  private:
    std::map<std::string, Rgb> byName;
    std::map<char, Rgb> byLetter;
    mutable std::set<std::string> unknown;
};

}  // namespace artgen
