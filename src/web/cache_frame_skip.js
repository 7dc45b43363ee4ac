// A speed cache of the web layer: the unchanged-frame skip. The game clears
// and draws the whole screen every frame; when a frame's draws onto the
// screen are exactly the last frame's (the same pictures, unchanged, at the
// same places), the canvas already shows that frame, and handing the browser
// a changed canvas is most of what a frame costs it. So the screen's draws
// are held back until the frame's SDL_Flip and then either dropped, when
// they repeat the last frame's, or drawn, in their order, as they came.
// Whatever needs the screen's pixels in the middle of a frame (a lock, a
// blit from the screen, a fill of part of it) has the held draws drawn first
// and the frame drawn as it comes.
//
// Module.skipUnchangedFrames === false (the page's ?frame-skip=off) turns it
// off, for measuring what it saves.

var LibraryOstravelFrameSkip = {
  $frameSkip: {
    // This frame's draws: `ops` describes them in numbers, to be compared
    // with the last frame's; `draws` draws them.
    ops: [],
    draws: [],
    // The last frame drawn, in numbers, or null when the canvas may show
    // anything else.
    last: null,
    // Set when this frame's draws went straight to the canvas.
    passing: false,
    serials: 0,
    frame: 1,

    enabled: function() {
      return Module['skipUnchangedFrames'] !== false;
    },

    // A surface's identity for as long as it lives (memory addresses are
    // reused after a surface is freed) and the version of its picture.
    serial: function(data) {
      if (!data.webSerial) {
        data.webSerial = ++frameSkip.serials;
      }
      return data.webSerial;
    },

    // A blit of `from` onto the screen, already clipped. Returns false when
    // the caller must draw it now.
    holdBlit: function(from, sx, sy, w, h, dx, dy, draw) {
      if (frameSkip.passing || !frameSkip.enabled()) {
        return false;
      }
      frameSkip.ops.push(frameSkip.serial(from), from.webVersion || 0, from.alpha, sx, sy, w, h,
                         dx, dy);
      frameSkip.draws.push(draw);
      from.webHeldIn = frameSkip.frame;
      return true;
    },

    // A surface's picture is about to change: a held draw of it must be
    // drawn first, as it is now.
    changing: function(data) {
      if (data && data.webHeldIn === frameSkip.frame && !frameSkip.passing) {
        frameSkip.release();
      }
    },

    // A fill of the whole screen. Returns false when the caller must draw it
    // now.
    holdFill: function(color, draw) {
      if (frameSkip.passing || !frameSkip.enabled()) {
        return false;
      }
      frameSkip.ops.push(-1, color);
      frameSkip.draws.push(draw);
      return true;
    },

    // Something needs the screen as drawn so far: draw what is held, and the
    // rest of this frame as it comes.
    release: function() {
      if (frameSkip.passing) {
        return;
      }
      frameSkip.passing = true;
      frameSkip.last = null;
      frameSkip.drawHeld();
    },

    drawHeld: function() {
      var draws = frameSkip.draws;
      frameSkip.draws = [];
      for (var i = 0; i < draws.length; ++i) {
        draws[i]();
      }
    },

    sameAsLast: function() {
      var last = frameSkip.last;
      var ops = frameSkip.ops;
      if (!last || last.length !== ops.length) {
        return false;
      }
      for (var i = 0; i < ops.length; ++i) {
        if (last[i] !== ops[i]) {
          return false;
        }
      }
      return true;
    },

    // The frame is complete: draw it, unless the canvas shows it already.
    // Returns true when it was drawn.
    endFrame: function() {
      var drawn = true;
      if (frameSkip.passing || !frameSkip.enabled()) {
        frameSkip.last = null;
      } else if (frameSkip.sameAsLast()) {
        frameSkip.draws = [];
        drawn = false;
        // For the tests and the benchmark.
        Module['framesSkipped'] = (Module['framesSkipped'] || 0) + 1;
      } else {
        frameSkip.drawHeld();
        frameSkip.last = frameSkip.ops;
      }
      frameSkip.ops = [];
      frameSkip.passing = false;
      frameSkip.frame += 1;
      return drawn;
    },
  },
};

mergeInto(LibraryManager.library, LibraryOstravelFrameSkip);
