// The background cache (switch: background). The run of blits from one
// picture that follows a fill of the whole screen (the game's tiles) costs a
// canvas draw per blit, 260 for the tiles. Here the fill and the run are
// drawn once into a picture of the cache's own, and that picture is copied to
// the screen in one draw for as long as the run stays the same: same fill
// colour, same source picture unchanged since, same blits. A run is drawn
// blit by blit the first time, its picture made when it comes again, so that
// a frame that shows it once (the first) does not pay for the picture. Every
// pixel is as the blits would draw them.
LibraryManager.library.$webCaches__deps.push('$cacheBackground');

var LibraryCacheBackground = {
  $cacheBackground__deps: ['$emscriptenSdl'],
  $cacheBackground__postset: "webCaches.add('background', cacheBackground.make);",
  $cacheBackground: {
    make: function(next) {
      var run = null;    // { colour, src, from, ops: [sx, sy, w, h, dx, dy, ...] }
      var saved = null;  // the last run drawn, with its picture

      var seen = null;   // the last run drawn blit by blit, without a picture

      // Whether the run is the one `record` was made of.
      function runOf(record) {
        if (!record || record.colour !== run.colour || record.from !== run.from ||
            record.version !== run.from.webVersion || record.ops.length !== run.ops.length) {
          return false;
        }
        for (var i = 0; i < run.ops.length; ++i) {
          if (record.ops[i] !== run.ops[i]) {
            return false;
          }
        }
        return true;
      }

      function drawRun() {
        if (!run) {
          return;
        }
        var held = run;
        var screen = emscriptenSdl.screen();
        if (held.ops.length === 0) {
          run = null;
          next.fill(screen, null, held.colour);
          return;
        }
        var data = emscriptenSdl.surface(screen);
        if (!runOf(saved) && !runOf(seen)) {
          // A run not seen before (the first frame of an area, the game's
          // first frame) is drawn as it is: its picture is made only once
          // it comes again.
          seen = { colour: held.colour, from: held.from, version: held.from.webVersion,
                   ops: held.ops };
          run = null;
          next.fill(screen, null, held.colour);
          for (var k = 0; k < held.ops.length; k += 6) {
            next.blit(held.src, held.ops[k], held.ops[k + 1], held.ops[k + 2], held.ops[k + 3],
                      screen, held.ops[k + 4], held.ops[k + 5]);
          }
          return;
        }
        if (!runOf(saved)) {
          if (!saved || saved.canvas.width !== data.width || saved.canvas.height !== data.height) {
            var canvas = document.createElement('canvas');
            canvas.width = data.width;
            canvas.height = data.height;
            saved = { canvas: canvas, ctx: canvas.getContext('2d') };
          }
          var ctx = saved.ctx;
          ctx.fillStyle = emscriptenSdl.cssColour(held.colour);
          ctx.fillRect(0, 0, data.width, data.height);
          var ops = held.ops;
          for (var i = 0; i < ops.length; i += 6) {
            ctx.drawImage(held.from.canvas, ops[i], ops[i + 1], ops[i + 2], ops[i + 3],
                          ops[i + 4], ops[i + 5], ops[i + 2], ops[i + 3]);
          }
          saved.colour = held.colour;
          saved.from = held.from;
          saved.version = held.from.webVersion;
          saved.ops = ops;
        }
        run = null;
        next.copy(saved.canvas, screen);
      }

      return {
        fill: function(surf, rect, colour) {
          drawRun();
          if (surf === emscriptenSdl.screen() && !rect) {
            run = { colour: colour, src: 0, from: null, ops: [] };
            return;
          }
          next.fill(surf, rect, colour);
        },

        blit: function(src, sx, sy, w, h, dst, dx, dy) {
          var screen = emscriptenSdl.screen();
          if (run && dst === screen && src !== screen && (run.src === 0 || run.src === src)) {
            var from = emscriptenSdl.surface(src);
            if (from.alpha === 255) {
              run.src = src;
              run.from = from;
              run.ops.push(sx, sy, w, h, dx, dy);
              return;
            }
          }
          drawRun();
          next.blit(src, sx, sy, w, h, dst, dx, dy);
        },

        settle: function(surf) {
          drawRun();
          next.settle(surf);
        },

        copy: function(canvas, dst) {
          drawRun();
          next.copy(canvas, dst);
        },

        frameEnd: function() {
          drawRun();
          next.frameEnd();
        },
      };
    },
  },
};

mergeInto(LibraryManager.library, LibraryCacheBackground);
