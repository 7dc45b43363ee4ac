/*
 * Turns a text drawing of letters into C++ source: read parses font.txt into one list of row bytes
 * per character, and header prints those bytes as an array. The two share only glyphs, indexed by
 * character code minus first, so the blank is entry 0 and '~' is entry 94. Header indexes the rows
 * without checking them, so it needs a read that returned true before it.
 */
#include "BandFont.h"

#include <cstdio>
#include <fstream>

namespace artgen {

namespace {

// The character a 'char' line names: itself, or the blank by name.
int characterOf(const std::string& name) {
    if (name == "space") {
        return ' ';
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] <= '~') {
        return name[0];
    }
    return -1;
}

}  // namespace

bool BandFont::read(const std::string& artDirectory, std::vector<std::string>& problems) {
    const std::string file = artDirectory + "/font.txt";
    std::ifstream in(file);
    if (!in) {
        problems.push_back(file + ": cannot be read");
        return false;
    }
    // The caller's list may already hold entries, so success is judged by whether this call added
    // more.
    const std::size_t before = problems.size();
    glyphs.assign(count, {});
    std::vector<bool> seen(count, false);
    int current = -1;
    std::string line;
    int number = 0;
    auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (line.rfind("char ", 0) == 0) {
            const int character = characterOf(line.substr(5));
            if (character < 0) {
                problems.push_back(where() + "'char' names no printable ASCII character");
                // Without this, the rows that follow would go to the glyph before the bad line.
                current = -1;
                continue;
            }
            current = character - first;
            if (seen[current]) {
                problems.push_back(where() + "a second glyph for '" + line.substr(5) + "'");
            }
            seen[current] = true;
            // A repeated character starts over, so its rows are not reported as too many as well;
            // the problem recorded above still makes read return false.
            glyphs[current].clear();
            continue;
        }
        if (current < 0) {
            problems.push_back(where() + "a row outside any glyph");
            continue;
        }
        if (static_cast<int>(line.size()) != width ||
            line.find_first_not_of("X.") != std::string::npos) {
            problems.push_back(where() + "a row is 5 of 'X' and '.'");
            continue;
        }
        if (static_cast<int>(glyphs[current].size()) == height) {
            problems.push_back(where() + "more than 7 rows");
            continue;
        }
        std::uint8_t bits = 0;
        // The leftmost column takes the highest of the five bits: "X...X" gives 16 + 1 = 0x11 and
        // "..X.." gives 0x04.
        for (int x = 0; x < width; ++x) {
            if (line[x] == 'X') {
                bits |= static_cast<std::uint8_t>(1 << (width - 1 - x));
            }
        }
        glyphs[current].push_back(bits);
    }
    for (int i = 0; i < count; ++i) {
        const std::string name = i == 0 ? "space" : std::string(1, static_cast<char>(first + i));
        if (!seen[i]) {
            problems.push_back(file + ": no glyph for '" + name + "'");
        } else if (static_cast<int>(glyphs[i].size()) != height) {
            problems.push_back(file + ": the glyph for '" + name + "' has " +
                               std::to_string(glyphs[i].size()) + " rows, not 7");
        }
    }
    return problems.size() == before;
}

std::string BandFont::header() const {
    // The sizes in this text are written out, not taken from the class constants, so a change to
    // those has to be repeated here.
    std::string text =
        "// Made by artgen from tools/art/font.txt; change that and run\n"
        "// cmake --build BUILD_DIR --target art.\n"
        "#pragma once\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "// The band's letters: printable ASCII from the blank, each 5 pixels wide\n"
        "// and 7 high, its rows top first, bit 4 the leftmost pixel.\n"
        "namespace bandglyphs {\n"
        "\n"
        "inline constexpr int first = 32;\n"
        "inline constexpr int count = 95;\n"
        "inline constexpr int width = 5;\n"
        "inline constexpr int height = 7;\n"
        "\n"
        "inline constexpr std::uint8_t rows[count][height] = {\n";
    for (int i = 0; i < count; ++i) {
        text += "    {";
        for (int y = 0; y < height; ++y) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02x", glyphs[i][y]);
            text += hex;
            text += y + 1 < height ? ", " : "";
        }
        // The code stands as a number: character 92, a backslash, at the end of a // comment would
        // join the next row to that comment.
        text += "},  // " + std::to_string(first + i) + "\n";
    }
    text += "};\n\n}  // namespace bandglyphs\n";
    return text;
}

}  // namespace artgen
