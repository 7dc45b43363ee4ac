#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_ttf.h"

// Writes lines of text on a surface with SDL_ttf and a TrueType font.
class TextPainter {
  public:
    TextPainter(const std::string& fontPath, int pointSize);
    ~TextPainter();

    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when the font could not be opened; nothing is written then.
    bool ready() const { return font != nullptr; }
    const std::string& error() const { return why; }
    void write(SDL_Surface* screen, int x, int y, const std::string& text, SDL_Color colour);
    int lineHeight() const;
    // How wide the text is written, in pixels (0 without a font).
    int width(const std::string& text) const;
    // The text in rows no wider than maxWidth, broken at blanks; a word
    // wider than a row is broken where it must (never inside a UTF-8
    // character). Without a font, the text as one row.
    std::vector<std::string> wrap(const std::string& text, int maxWidth) const;
    // The row cut to end in "..." within maxWidth.
    std::string cut(const std::string& row, int maxWidth) const;

  private:
    TTF_Font* font = nullptr;
    bool started = false;
    std::string why;
};
