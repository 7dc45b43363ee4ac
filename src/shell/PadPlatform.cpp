#include "shell/PadPlatform.h"

// The desktop: the first pad found at start is the pad, numbered as the
// library in use numbers it.
namespace padplatform {

bool padsComeAndGo() {
    return false;
}

bool standardNumbering() {
    return false;
}

}  // namespace padplatform
