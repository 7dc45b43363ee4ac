#include "shell/AudioOutlet.h"

namespace audiooutlet {

void opened() {}

bool mayStart() {
    return true;
}

void showState(bool) {}

}  // namespace audiooutlet
