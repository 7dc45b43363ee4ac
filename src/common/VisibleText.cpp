/*
 * Replaces control bytes with printable pairs; both functions share one test, so they agree on
 * what a control character is.
 */
#include "common/VisibleText.h"

namespace {

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7F;
}

}  // namespace

std::string visibleText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (isControl(byte)) {
            shown += '^';
            // Flipping bit 0x40 gives the caret letter: 0x1B becomes 0x5B, '[', and 0x7F becomes
            // 0x3F, '?'.
            shown += static_cast<char>(byte ^ 0x40);
        } else {
            shown += c;
        }
    }
    return shown;
}

bool holdsControlCharacter(std::string_view text) {
    for (const char c : text) {
        if (isControl(static_cast<unsigned char>(c))) {
            return true;
        }
    }
    return false;
}
