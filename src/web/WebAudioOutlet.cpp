// The game's sound outlet in the page (replaces src/shell/AudioOutlet.cpp
// in the browser build): web_audio.js resumes the page's AudioContext on
// the player's first trusted act and tells the page the sound's state.

#include "shell/AudioOutlet.h"

extern "C" {
void web_audio_open();
int web_audio_running();
void web_sound_state(int muted);
}

namespace audiooutlet {

void opened() {
    web_audio_open();
}

bool mayStart() {
    return web_audio_running() != 0;
}

void showState(bool muted) {
    web_sound_state(muted ? 1 : 0);
}

}  // namespace audiooutlet
