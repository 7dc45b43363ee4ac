#pragma once

#include <string>
#include <vector>

#include "SDL.h"

// Text in the band under the play field, in the game's own letters
// (BandGlyphs.h, made by artgen from tools/art/font.txt): every glyph pixel
// a 2 by 2 block, so a letter takes 10 by 14 pixels in a cell of 12 by 18.
namespace bandtext {

inline constexpr int scale = 2;
inline constexpr int cellWidth = 12;
inline constexpr int lineHeight = 18;

// Draws one line with its top-left at (x, y) in the colour (the surface's
// own value); a byte outside printable ASCII shows as '?'. Only the
// surface's clip rectangle is written.
void draw(SDL_Surface* surface, int x, int y, const std::string& text, Uint32 colour);

// The text in lines of at most `columns` characters: broken after a blank
// where it can be, else inside a word; blanks at a break are left out.
std::vector<std::string> wrap(const std::string& text, int columns);

}  // namespace bandtext
