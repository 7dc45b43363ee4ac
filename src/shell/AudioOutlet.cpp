/*
 * Answers yes to both questions, ignores both notices and holds no state.
 */
#include "shell/AudioOutlet.h"

namespace audiooutlet {

void opened() {}

bool soundsArrived() {
    return true;
}

bool mayStart() {
    return true;
}

void showState(bool) {}

}  // namespace audiooutlet
