/*
 * Reads the named colours from a text file and answers lookups by name or by letter. load() fills
 * both tables and collects problems as it goes, so one run reports as many as it can. Lookups of
 * unknown names do not fail but are noted, so unknownNames() is complete only after all drawing is
 * done.
 */
#include "Palette.h"

#include <fstream>
#include <sstream>

namespace artgen {

bool Palette::tooCloseToTransparent(Rgb colour) {
    // A wide margin around what 16-bit colour maps onto magenta (red and
    // blue at 248 or more, green under 4).
    return colour.r > 200 && colour.b > 200 && colour.g < 64;
}

bool Palette::load(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream file(path);
    if (!file) {
        problems.push_back(path + ": cannot be opened");
        return false;
    }
    // The list may already hold problems from elsewhere, so success means that this call added
    // none.
    const std::size_t before = problems.size();
    byLetter['.'] = transparent;
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::size_t comment = line.find('#');
        if (comment != std::string::npos) {
            line.erase(comment);
        }
        std::istringstream fields(line);
        std::string name;
        if (!(fields >> name)) {
            continue;
        }
        int r = -1;
        int g = -1;
        int b = -1;
        // The range is checked while the values are still int: cast to eight bits, 256 would
        // become 0 and pass unnoticed.
        if (!(fields >> r >> g >> b) || r < 0 || g < 0 || b < 0 || r > 255 || g > 255 || b > 255) {
            problems.push_back(where + "expected \"name R G B [letter]\" with values 0..255");
            continue;
        }
        const Rgb colour{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                         static_cast<std::uint8_t>(b)};
        // The colour is reported yet still stored, so that using its name does not also count as
        // unknown.
        if (tooCloseToTransparent(colour)) {
            problems.push_back(where + name +
                               " is too close to magenta: the game would draw it transparent");
        }
        // emplace keeps the first entry, so a repeated name or letter never replaces the earlier
        // colour.
        if (!byName.emplace(name, colour).second) {
            problems.push_back(where + "the colour " + name + " is named twice");
        }
        std::string symbol;
        if (fields >> symbol) {
            if (symbol.size() != 1 || symbol == ".") {
                problems.push_back(where + "a letter is one character other than '.'");
            } else if (!byLetter.emplace(symbol[0], colour).second) {
                problems.push_back(where + "the letter " + symbol + " is used twice");
            }
        }
    }
    return problems.size() == before;
}

Rgb Palette::colour(const std::string& name) const {
    const auto found = byName.find(name);
    if (found == byName.end()) {
        // A set, so a name looked up for every pixel is still listed once. This const method
        // changes it, so threads sharing a palette would need a lock.
        unknown.insert(name);
        return {};
    }
    return found->second;
}

bool Palette::letter(char symbol, Rgb& colour) const {
    const auto found = byLetter.find(symbol);
    if (found == byLetter.end()) {
        // The caller's colour is left as it was.
        return false;
    }
    colour = found->second;
    return true;
}

}  // namespace artgen
