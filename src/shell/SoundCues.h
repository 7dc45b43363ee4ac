#pragma once

#include "engine/GameEvents.h"

// Which sound each event of play starts. Talk, a hurt and a full inventory
// are told in every frame of contact; each of them sounds once per unbroken
// run of frames in which it happens, so the cues remember this frame's and
// the last frame's events until the frame is done.
class SoundCues {
  public:
    // The sound file the event starts now, or null for none.
    const char* cue(GameEvent event);
    // The sound of a restart (a run of frames goes on across it).
    static const char* restartCue();
    // The frame has been shown: its events are now the last frame's.
    void frameDone();

  private:
    unsigned heardThisFrame = 0;
    unsigned heardLastFrame = 0;
};
