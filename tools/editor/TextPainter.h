#pragma once

#include <memory>
#include <string>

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

  private:
    TTF_Font* font = nullptr;
    bool started = false;
    std::string why;
};
