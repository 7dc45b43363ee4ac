// The unchanged-frame skip (switch: alike). The game clears and draws the
// whole screen every frame; when a frame's draws onto the screen are exactly
// the last frame's (the same pictures, unchanged since, at the same places),
// the canvas already shows that frame, and handing the browser a changed
// canvas is most of what a frame costs it. So this stage, the first of the
// chain (its name sorts first), holds the screen's draws back until the
// frame ends and then either drops them, when they repeat the last frame's,
// or hands them on in their order. Whatever needs the screen as drawn so far
// (a blit from it, a fill of part of it, a cache's own copy, a settle of the
// screen or of a picture drawn this frame) has the held draws handed on
// first, and the rest of that frame handed on as it comes.
LibraryManager.library.$webCaches__deps.push('$cacheAlike');

var LibraryCacheAlike = {
  $cacheAlike__deps: ['$emscriptenSdl'],
  $cacheAlike__postset: "webCaches.add('alike', cacheAlike.make);",
  $cacheAlike: {
    serials: 0,

    make: function(next) {
      var ops = [];        // this frame's draws in numbers, to compare
      var draws = [];      // and as calls of the next stage
      var last = null;     // the last frame handed on whole, or null
      var passing = false; // this frame's draws go straight on
      var frame = 1;

      // A surface's identity for as long as it lives (memory addresses are
      // reused after a surface is freed).
      function serial(data) {
        if (!data.webSerial) {
          data.webSerial = ++cacheAlike.serials;
        }
        return data.webSerial;
      }

      function handOn() {
        var held = draws;
        draws = [];
        for (var i = 0; i < held.length; ++i) {
          held[i]();
        }
      }

      function release() {
        if (!passing) {
          passing = true;
          last = null;
          handOn();
        }
      }

      function sameAsLast() {
        if (!last || last.length !== ops.length) {
          return false;
        }
        for (var i = 0; i < ops.length; ++i) {
          if (last[i] !== ops[i]) {
            return false;
          }
        }
        return true;
      }

      return {
        fill: function(surf, rect, colour) {
          var screen = emscriptenSdl.screen();
          if (surf === screen && !rect && !passing) {
            ops.push(-1, colour);
            draws.push(function() {
              next.fill(surf, null, colour);
            });
            return;
          }
          if (surf === screen || emscriptenSdl.surface(surf).webHeldIn === frame) {
            release();
          }
          next.fill(surf, rect, colour);
        },

        blit: function(src, sx, sy, w, h, dst, dx, dy) {
          var screen = emscriptenSdl.screen();
          if (src === screen || (dst !== screen && emscriptenSdl.surface(dst).webHeldIn === frame)) {
            release();
          }
          if (dst === screen && !passing) {
            var from = emscriptenSdl.surface(src);
            ops.push(serial(from), from.webVersion || 0, from.alpha, sx, sy, w, h, dx, dy);
            from.webHeldIn = frame;
            draws.push(function() {
              next.blit(src, sx, sy, w, h, dst, dx, dy);
            });
            return;
          }
          next.blit(src, sx, sy, w, h, dst, dx, dy);
        },

        copy: function(canvas, dst) {
          release();
          next.copy(canvas, dst);
        },

        settle: function(surf) {
          if (!surf || surf === emscriptenSdl.screen() ||
              emscriptenSdl.surface(surf).webHeldIn === frame) {
            release();
          }
          next.settle(surf);
        },

        frameEnd: function() {
          if (passing) {
            last = null;
          } else if (sameAsLast()) {
            draws = [];
            // For the tests and the benchmark.
            Module['framesSkipped'] = (Module['framesSkipped'] || 0) + 1;
          } else {
            handOn();
            last = ops;
          }
          ops = [];
          passing = false;
          frame += 1;
          next.frameEnd();
        },
      };
    },
  },
};

mergeInto(LibraryManager.library, LibraryCacheAlike);
