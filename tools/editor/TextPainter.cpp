/*
 * Measures, breaks and draws UTF-8 text with one font held for the object's life. wrap() and cut()
 * find their break points by calling width() on shorter and shorter or longer pieces, and write()
 * draws one row as given. When the font fails to open, the reason stays in why and the calls
 * remain usable: sizes are 0 and nothing is drawn.
 */
#include "TextPainter.h"

#include "common/SurfacePtr.h"

TextPainter::TextPainter(const std::string& fontPath, int pointSize) {
    if (TTF_Init() != 0) {
        why = TTF_GetError();
        return;
    }
    started = true;
    font = TTF_OpenFont(fontPath.c_str(), pointSize);
    if (font == nullptr) {
        why = "cannot open the font " + fontPath + ": " + TTF_GetError();
    }
}

TextPainter::~TextPainter() {
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    // Kept apart from font because TTF_Init() may have succeeded where the font did not open. The
    // font is closed first, as it needs the library still running.
    if (started) {
        TTF_Quit();
    }
}

int TextPainter::lineHeight() const {
    return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

int TextPainter::width(const std::string& text) const {
    int w = 0;
    int h = 0;
    if (font == nullptr || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return 0;
    }
    return w;
}

namespace {

// Where a UTF-8 character begins at or before i.
std::size_t characterStart(const std::string& text, std::size_t i) {
    // Bytes of the form 10xxxxxx continue a character: in "é" (C3 A9), index 1 moves back to 0.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) {
        --i;
    }
    return i;
}

}  // namespace

std::vector<std::string> TextPainter::wrap(const std::string& text, int maxWidth) const {
    std::vector<std::string> rows;
    if (font == nullptr) {
        rows.push_back(text);
        return rows;
    }
    std::size_t at = 0;
    while (at < text.size()) {
        // Drops the blank the last row ended at; text of blanks alone gives no rows.
        while (at < text.size() && text[at] == ' ') {
            ++at;
        }
        std::string rest = text.substr(at);
        if (rest.empty()) {
            break;
        }
        if (width(rest) <= maxWidth) {
            rows.push_back(rest);
            break;
        }
        // The longest run of whole words that fits, else as many characters.
        std::size_t end = 0;
        for (std::size_t blank = rest.find(' '); blank != std::string::npos;
             blank = rest.find(' ', blank + 1)) {
            if (width(rest.substr(0, blank)) > maxWidth) {
                break;
            }
            end = blank;
        }
        // Leading blanks are gone, so 0 means that the first word alone is too wide.
        if (end == 0) {
            std::size_t low = 1;
            std::size_t high = rest.size();
            while (low < high) {
                // Rounded up so that low = middle always advances: with low 1 and high 2, rounding
                // down would loop forever.
                const std::size_t middle = (low + high + 1) / 2;
                if (width(rest.substr(0, middle)) <= maxWidth) {
                    low = middle;
                } else {
                    high = middle - 1;
                }
            }
            end = characterStart(rest, low);
            if (end == 0) {
                // Not one character fits: it goes on a row of its own.
                end = 1;
                // Taking the whole character keeps at moving, so the outer loop ends.
                while (end < rest.size() &&
                       (static_cast<unsigned char>(rest[end]) & 0xC0) == 0x80) {
                    ++end;
                }
            }
        }
        rows.push_back(rest.substr(0, end));
        at += end;
    }
    return rows;
}

std::string TextPainter::cut(const std::string& row, int maxWidth) const {
    std::string kept = row;
    // Removes a whole character each time. The dots are added even to a row that already fits, and
    // remain alone when nothing else does.
    while (!kept.empty() && width(kept + "...") > maxWidth) {
        kept.erase(characterStart(kept, kept.size() - 1));
    }
    while (!kept.empty() && kept.back() == ' ') {
        kept.pop_back();
    }
    return kept + "...";
}

void TextPainter::write(SDL_Surface* screen, int x, int y, const std::string& text,
                        SDL_Color colour) {
    if (font == nullptr || text.empty()) {
        return;
    }
    const SurfacePtr line(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (line) {
        // The blit reads only the position; the size comes from the rendered line.
        SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(line.get(), nullptr, screen, &place);
    }
}
