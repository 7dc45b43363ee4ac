#pragma once

#include <string>
#include <string_view>

// A world's words as a console shows them harmlessly: every control
// character (below 0x20, and 0x7F) in caret form ("^[" for escape, "^G" for
// the bell, "^?" for delete), so that a word from a world can never move a
// terminal's cursor, retitle its window, clear it or write its clipboard.
// Every other byte is kept as it is.
std::string visibleText(std::string_view text);

// Whether the text holds a control character.
bool holdsControlCharacter(std::string_view text);
