/*
 * Keeps one listener pointer and hands it each event directly; with none set, events vanish.
 */
#include "engine/GameEvents.h"

namespace {
GameEventListener* current = nullptr;
}

namespace gameevents {

void listen(GameEventListener* listener) {
    current = listener;
}

void tell(GameEvent event) {
    if (current != nullptr) {
        current->hear(event);
    }
}

}  // namespace gameevents
