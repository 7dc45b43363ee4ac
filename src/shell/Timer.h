#pragma once

#include "SDL.h"

// Measures one frame.
class Timer {
  public:
    void start();
    // Milliseconds since start, or 0 if never started.
    int getTicks() const;

  private:
    Uint32 startTicks = 0;
    bool started = false;
};
