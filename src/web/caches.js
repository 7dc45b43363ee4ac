// Where the speed caches plug in. The game's blits and fills are clipped in
// the module (WebDraws.cpp) and kept there in a list of draws, which is
// handed over here at the end of each frame, or sooner when anything needs
// the canvases as drawn so far (a lock, a colour key, a copy, a surface
// freed): webCaches.settle(surf) first, always. Every draw of the list then
// passes down a chain of stages: the caches in caches/, in the order of their
// file names, then the plain drawing on the canvases below. A stage either
// holds a draw back (to draw it cheaper later, or not at all) or hands it on;
// before handing on anything else it draws what it holds, so the canvases
// always end up as the draws in their order would leave them.
//
// A stage has five operations, each with the same arguments as the plain
// drawing's below, and its `next` stage:
//   fill(surf, rect, colour)  rect {x, y, w, h} already clipped, or null for
//                             the whole surface
//   blit(src, sx, sy, w, h, dst, dx, dy)   already clipped: draw exactly this
//   copy(canvas, dst)         a canvas of a cache's own, drawn whole at
//                             the top left of dst
//   settle(surf)              draw everything held (before surf's pixels
//                             are read or its picture changes outside the
//                             chain); a stage may keep what does not touch
//                             surf; no surf: every surface
//   frameEnd()                the frame is complete (SDL_Flip)
// The first stage may also take a list whole: draws(numbers, whole,
// repeats), the list's numbers as WebDraws.cpp writes them (webCaches.replay
// hands them on one by one), whole when they are the frame's last and
// frameEnd follows, repeats when they are also exactly the last frame's. It
// returns true when it dropped a whole frame: no other stage had anything of
// that frame, and the chain's frameEnd is not called for it.
//
// A cache is a file caches/NAME.js that adds `$cacheNAME` to the deps of
// `$webCaches` and, in its postset, calls webCaches.add('NAME', make), where
// make(next) returns its stage. Each has its own switch, so what it costs
// and saves can be measured apart: on unless the page's Module says
// `caches: { NAME: false }`, or, when it says nothing of NAME, the page's
// address has ?cache-NAME=off. Module.cacheNames lists them all, on or off.
var LibraryWebCaches = {
  $webCaches__deps: ['$emscriptenSdl'],
  $webCaches: {
    makers: [],
    first: null,
    // The list of draws in the module's memory (WebDraws.cpp), by its index
    // in HEAP32: the count of numbers in use, the last frame's count,
    // whether this frame's draws differ from the last frame's, then the
    // numbers.
    drawList: 0,
    // How many times a surface other than the screen was made, freed, or
    // changed its picture or its alpha: while it stays the same, a draw
    // from a surface draws what it drew before.
    pictureChanges: 0,

    add: function(name, make) {
      webCaches.makers.push({ name: name, make: make });
    },

    on: function(name) {
      var options = Module['caches'] || {};
      if (name in options) {
        return options[name] !== false;
      }
      return new URLSearchParams(location.search).get('cache-' + name) !== 'off';
    },

    chain: function() {
      if (!webCaches.first) {
        var stage = webCaches.canvas;
        for (var i = webCaches.makers.length - 1; i >= 0; --i) {
          if (webCaches.on(webCaches.makers[i].name)) {
            stage = webCaches.makers[i].make(stage);
          }
        }
        webCaches.first = stage;
        Module['cacheNames'] = webCaches.makers.map(function(maker) {
          return maker.name;
        });
      }
      return webCaches.first;
    },

    // A surface's picture changed: a copy of it made earlier is stale.
    changed: function(data) {
      data.webVersion = (data.webVersion || 0) + 1;
      if (data !== emscriptenSdl.surface(emscriptenSdl.screen())) {
        webCaches.pictureChanges += 1;
      }
    },

    // The list of draws so far goes down the chain, and is emptied; `whole`:
    // the frame ends after them. True when the first stage dropped the frame.
    flush: function(whole) {
      var list = webCaches.drawList;
      var count = list ? HEAP32[list] : 0;
      if (count === 0 && !whole) {
        return false;
      }
      // Whether the frame's list is the last frame's, number for number.
      var repeats = whole && HEAP32[list + 2] === 0 && count === HEAP32[list + 1];
      var numbers = HEAP32.subarray(list + 3, list + 3 + count);
      HEAP32[list] = 0;
      if (whole) {
        HEAP32[list + 1] = count;
        HEAP32[list + 2] = 0;
      }
      var first = webCaches.chain();
      if (first.draws) {
        return first.draws(numbers, whole, repeats) === true;
      }
      webCaches.replay(first, numbers);
      return false;
    },

    // Each draw of the list, as a call of the stage.
    replay: function(stage, numbers) {
      for (var i = 0; i < numbers.length; i += 9) {
        if (numbers[i] === 1) {
          stage.blit(numbers[i + 1], numbers[i + 2], numbers[i + 3], numbers[i + 4],
                     numbers[i + 5], numbers[i + 6], numbers[i + 7], numbers[i + 8]);
        } else {
          stage.fill(numbers[i + 1], numbers[i + 7] ? null :
                     { x: numbers[i + 2], y: numbers[i + 3], w: numbers[i + 4], h: numbers[i + 5] },
                     numbers[i + 6]);
        }
      }
    },

    // Before surf's pixels are read or its picture or record changes outside
    // the chain (no surf: any surface's): everything drawn that is due.
    settle: function(surf) {
      webCaches.flush(false);
      webCaches.chain().settle(surf);
    },

    // The frame is complete. A frame dropped whole reached no stage, and
    // the first is done with it: there is nothing to end.
    frameDone: function() {
      if (!webCaches.flush(true)) {
        webCaches.chain().frameEnd();
      }
    },

    // The end of every chain: the draws as emscripten does them, on the
    // surfaces' canvases.
    canvas: {
      fill: function(surf, rect, colour) {
        var data = emscriptenSdl.surface(surf);
        var r = rect || { x: 0, y: 0, w: data.width, h: data.height };
        data.ctx.save();
        data.ctx.fillStyle = emscriptenSdl.cssColour(colour);
        data.ctx.fillRect(r.x, r.y, r.w, r.h);
        data.ctx.restore();
        webCaches.changed(data);
      },

      // Unlike emscripten's blit, no copy of the canvas into the surface's
      // memory after blits into a surface other than the screen: the game
      // reads pixels only while the surface is locked, and the lock copies
      // them.
      blit: function(src, sx, sy, w, h, dst, dx, dy) {
        var from = emscriptenSdl.surface(src);
        var to = emscriptenSdl.surface(dst);
        var oldAlpha = to.ctx.globalAlpha;
        to.ctx.globalAlpha = from.alpha / 255;
        to.ctx.drawImage(from.canvas, sx, sy, w, h, dx, dy, w, h);
        to.ctx.globalAlpha = oldAlpha;
        webCaches.changed(to);
      },

      copy: function(canvas, dst) {
        var to = emscriptenSdl.surface(dst);
        to.ctx.drawImage(canvas, 0, 0);
        webCaches.changed(to);
      },

      settle: function(surf) {},
      frameEnd: function() {},
    },
  },

  // WebDraws.cpp: where its list is, and that the list is full.
  web_draws_attach__deps: ['$webCaches'],
  web_draws_attach: function(list, capacity) {
    webCaches.drawList = list >> 2;
  },

  web_draws_full__deps: ['$webCaches'],
  web_draws_full: function() {
    webCaches.flush(false);
  },
};

mergeInto(LibraryManager.library, LibraryWebCaches);
