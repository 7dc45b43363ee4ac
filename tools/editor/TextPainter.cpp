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
    if (started) {
        TTF_Quit();
    }
}

int TextPainter::lineHeight() const {
    return font != nullptr ? TTF_FontLineSkip(font) : 0;
}

void TextPainter::write(SDL_Surface* screen, int x, int y, const std::string& text,
                        SDL_Color colour) {
    if (font == nullptr || text.empty()) {
        return;
    }
    const SurfacePtr line(TTF_RenderUTF8_Blended(font, text.c_str(), colour));
    if (line) {
        SDL_Rect place{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
        SDL_BlitSurface(line.get(), nullptr, screen, &place);
    }
}
