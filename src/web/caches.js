// Where the speed caches plug in. Every draw the SDL calls make passes down a
// chain of stages: the caches in caches/, in the order of their file names,
// then the plain drawing on the canvases below. A stage either holds a draw
// back (to draw it cheaper later, or not at all) or hands it on; before
// handing on anything else it draws what it holds, so the canvases always
// end up as the draws in their order would leave them.
//
// A stage has five operations, each with the same arguments as the plain
// drawing's below, and its `next` stage:
//   fill(surf, rect, colour)  rect {x, y, w, h} already clipped, or null for
//                             the whole surface
//   blit(src, sx, sy, w, h, dst, dx, dy)   already clipped: draw exactly this
//   copy(canvas, dst)         a canvas of a cache's own, drawn whole at
//                             the top left of dst
//   settle()                  draw everything held (before pixels are read
//                             or a picture changes outside the chain)
//   frameEnd()                the frame is complete (SDL_Flip)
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

      settle: function() {},
      frameEnd: function() {},
    },
  },
};

mergeInto(LibraryManager.library, LibraryWebCaches);
