#pragma once

// Where the mixer's sound goes, as far as the game needs to know. On the
// desktop (AudioOutlet.cpp) straight to the sound device. The browser build
// replaces that file with its own (src/web/WebAudioOutlet.cpp): a page lets
// sound start only once the player has acted, and shows on a button whether
// the sound is on.
namespace audiooutlet {

// The mixer has opened.
void opened();
// Whether the world's sound files are there to be read: always on the
// desktop; in the page only once they have been fetched, after the first
// frame, so that the game starts without waiting for them.
bool soundsArrived();
// Whether a sound started now is heard now.
bool mayStart();
// The sound was turned off or on (or opened so).
void showState(bool muted);

}  // namespace audiooutlet
