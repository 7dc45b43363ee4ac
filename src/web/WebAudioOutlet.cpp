// The game's sound outlet in the page (replaces src/shell/AudioOutlet.cpp
// in the browser build): web_audio.js resumes the page's AudioContext on
// the player's first trusted act and tells the page the sound's state.

#include "shell/AudioOutlet.h"

extern "C" {
void web_audio_open(int* running, int* arrived);
void web_sound_state(int muted);
}

namespace {

// Whether the page's AudioContext runs, and whether the world's sound files
// have been fetched: web_audio.js writes them as they change, so that asking
// costs the frame nothing.
int running = 0;
int arrived = 0;

}  // namespace

namespace audiooutlet {

void opened() {
    web_audio_open(&running, &arrived);
}

bool soundsArrived() {
    return arrived != 0;
}

bool mayStart() {
    return running != 0;
}

void showState(bool muted) {
    web_sound_state(muted ? 1 : 0);
}

}  // namespace audiooutlet
