/*
 * Paints letters as filled blocks and breaks text into lines by counting characters. The two
 * halves are independent: draw keeps to one row whatever the text holds, so a caller places each
 * wrapped line itself.
 */
#include "shell/BandText.h"

#include "shell/BandGlyphs.h"

namespace bandtext {

void draw(SDL_Surface* surface, int x, int y, const std::string& text, Uint32 colour) {
    int left = x;
    for (const char c : text) {
        const unsigned char code = static_cast<unsigned char>(c);
        const int glyph = code >= bandglyphs::first && code < bandglyphs::first + bandglyphs::count
                              ? code - bandglyphs::first
                              : '?' - bandglyphs::first;
        for (int row = 0; row < bandglyphs::height; ++row) {
            const int bits = bandglyphs::rows[glyph][row];
            for (int column = 0; column < bandglyphs::width; ++column) {
                // The leftmost column is the highest bit: at width 5, column 0 tests bit 4 and
                // column 4 tests bit 0.
                if (bits & (1 << (bandglyphs::width - 1 - column))) {
                    SDL_Rect block{static_cast<Sint16>(left + column * scale),
                                   static_cast<Sint16>(y + row * scale), scale, scale};
                    SDL_FillRect(surface, &block, colour);
                }
            }
        }
        left += cellWidth;
    }
}

std::vector<std::string> wrap(const std::string& text, int columns) {
    std::vector<std::string> lines;
    // With 0 columns the cut would stay at the line's start and the loop would never end.
    if (columns < 1) {
        return lines;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        if (at >= text.size()) {
            break;
        }
        std::size_t end = at + static_cast<std::size_t>(columns);
        if (end >= text.size()) {
            lines.push_back(text.substr(at, text.find_last_not_of(' ') + 1 - at));
            break;
        }
        // The last blank that lets the line end before the limit.
        std::size_t cut = text.rfind(' ', end);
        // rfind may look back past this line's start; then the word alone is too long and is split
        // at the limit. With 4 columns, "abcdef" gives "abcd" and "ef".
        if (cut == std::string::npos || cut <= at) {
            cut = end;
        }
        std::size_t last = cut;
        while (last > at && text[last - 1] == ' ') {
            --last;
        }
        lines.push_back(text.substr(at, last - at));
        // The blank at the cut is skipped when the loop comes round.
        at = cut;
    }
    return lines;
}

}  // namespace bandtext
