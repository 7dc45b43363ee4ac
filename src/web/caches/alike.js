// The unchanged-frame skip (switch: alike). The game clears and draws the
// whole screen every frame; when a frame's list of draws is exactly the last
// frame's (WebDraws.cpp compares them as the draws are made), every draw
// onto the screen, and no surface other than the screen was made, freed or
// changed since, the canvas already shows that frame, and handing the
// browser a changed canvas is most of what a frame costs it. So this stage,
// the first of the chain (its name sorts first), takes each frame's list
// whole and either drops it or hands it on. A list handed over before the
// frame's end (something needed the canvases as drawn so far), or a settle
// of the screen, makes the frame one that is drawn.
LibraryManager.library.$webCaches__deps.push('$cacheAlike');

var LibraryCacheAlike = {
  $cacheAlike__deps: ['$emscriptenSdl'],
  $cacheAlike__postset: "webCaches.add('alike', cacheAlike.make);",
  $cacheAlike: {
    make: function(next) {
      // Whether the last frame was handed on whole, every draw onto the
      // screen, and webCaches.pictureChanges after it.
      var lastKept = false;
      var lastChanges = -1;
      var passing = false;  // this frame is drawn whatever it holds

      function allOnScreen(numbers) {
        var screen = emscriptenSdl.screen();
        for (var i = 0; i < numbers.length; i += 9) {
          if (numbers[i + (numbers[i] === 1 ? 6 : 1)] !== screen) {
            return false;
          }
        }
        return true;
      }

      return {
        draws: function(numbers, whole, repeats) {
          if (!whole) {
            passing = true;
          } else if (!passing && repeats && lastKept &&
                     webCaches.pictureChanges === lastChanges) {
            // For the tests and the benchmark.
            Module['framesSkipped'] = (Module['framesSkipped'] || 0) + 1;
            return true;
          }
          webCaches.replay(next, numbers);
          lastKept = whole && !passing && allOnScreen(numbers);
          lastChanges = webCaches.pictureChanges;
        },

        fill: function(surf, rect, colour) {
          next.fill(surf, rect, colour);
        },

        blit: function(src, sx, sy, w, h, dst, dx, dy) {
          next.blit(src, sx, sy, w, h, dst, dx, dy);
        },

        copy: function(canvas, dst) {
          next.copy(canvas, dst);
        },

        // The screen changes outside the chain (its pixels written while
        // locked, say): this frame is drawn, whatever its list.
        settle: function(surf) {
          if (!surf || surf === emscriptenSdl.screen()) {
            passing = true;
            lastKept = false;
          }
          next.settle(surf);
        },

        frameEnd: function() {
          passing = false;
          next.frameEnd();
        },
      };
    },
  },
};

mergeInto(LibraryManager.library, LibraryCacheAlike);
