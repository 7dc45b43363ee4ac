// Pads in the page (replaces src/shell/PadPlatform.cpp in the browser
// build): the browser shows a pad only once one of its buttons was pressed,
// lets it leave at any time, and numbers every pad in its standard mapping.

#include "shell/PadPlatform.h"

namespace padplatform {

bool padsComeAndGo() {
    return true;
}

bool standardNumbering() {
    return true;
}

}  // namespace padplatform
