// SDL 1.2's behaviour where emscripten's SDL layer lacks it or does
// otherwise, so that the same game runs here unchanged: the blit with SDL
// 1.2's clipping and its write-back of the drawn size, the fill's clipping,
// the colour key, SDL_DisplayFormat, the lock count in every surface, the
// refusal to blit locked surfaces, error text, and key-downs as with key
// repeat off. Every surface here is a canvas in the same 32-bit RGBA format.
//
// Drawing goes through the chain of caches.js (the speed caches, then the
// plain canvas drawing); emscripten is reached through emscripten_sdl.js.

var LibrarySdl12 = {
  $sdl12__deps: ['$emscriptenSdl', '$webCaches'],
  // The page's Quit button: the window's close button of the desktop.
  $sdl12__postset: "Module['sendQuit'] = function() { emscriptenSdl.pushQuit(); };",
  $sdl12: {
    readRect: function(rect) {
      return {
        x: {{{ makeGetValue('rect', C_STRUCTS.SDL_Rect.x, 'i32') }}},
        y: {{{ makeGetValue('rect', C_STRUCTS.SDL_Rect.y, 'i32') }}},
        w: {{{ makeGetValue('rect', C_STRUCTS.SDL_Rect.w, 'i32') }}},
        h: {{{ makeGetValue('rect', C_STRUCTS.SDL_Rect.h, 'i32') }}},
      };
    },

    writeRect: function(rect, r) {
      {{{ makeSetValue('rect', C_STRUCTS.SDL_Rect.x, 'r.x', 'i32') }}};
      {{{ makeSetValue('rect', C_STRUCTS.SDL_Rect.y, 'r.y', 'i32') }}};
      {{{ makeSetValue('rect', C_STRUCTS.SDL_Rect.w, 'r.w', 'i32') }}};
      {{{ makeSetValue('rect', C_STRUCTS.SDL_Rect.h, 'r.h', 'i32') }}};
    },

    clipOf: function(data) {
      return data.clipRect || { x: 0, y: 0, w: data.width, h: data.height };
    },

    // When the game last handed the browser its main thread (SDL_Delay), and
    // the longest it may keep it: a game whose frames take longer than its
    // pace never calls SDL_Delay, and the page would stop answering.
    handedBackAt: 0,
    longestHold: 100,

    handBack: function(ms) {
      sdl12.handedBackAt = performance.now();
      emscriptenSdl.sleep(ms);
    },

    // SDL 1.2 with key repeat off, as the game runs it, sends one key-down
    // per press; the browser repeats key-downs while a key is held.
    keepEvent: function(event) {
      if (event.type === 'keydown' && event.repeat) {
        event.preventDefault();
        return false;
      }
      return true;
    },
  },

  // SDL 1.2's SDL_UpperBlit: clip to the source and to the destination's
  // clip rectangle, write the drawn (clipped) rectangle back into the
  // destination rectangle (the game's boxes get their size from it), draw.
  SDL_UpperBlit__deps: ['$sdl12'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    if (!src || !dst) {
      emscriptenSdl.setError('SDL_UpperBlit: passed a NULL surface');
      return -1;
    }
    var from = emscriptenSdl.surface(src);
    var to = emscriptenSdl.surface(dst);
    if (from.locked || to.locked) {
      emscriptenSdl.setError('Surfaces must not be locked during blit');
      return -1;
    }
    var d = dstrect ? sdl12.readRect(dstrect) : { x: 0, y: 0 };
    var sx = 0, sy = 0, w = from.width, h = from.height;
    if (srcrect) {
      var s = sdl12.readRect(srcrect);
      sx = s.x;
      sy = s.y;
      w = s.w;
      h = s.h;
      if (sx < 0) { w += sx; d.x -= sx; sx = 0; }
      if (sy < 0) { h += sy; d.y -= sy; sy = 0; }
      w = Math.min(w, from.width - sx);
      h = Math.min(h, from.height - sy);
    }
    var clip = sdl12.clipOf(to);
    var cut = clip.x - d.x;
    if (cut > 0) { w -= cut; d.x += cut; sx += cut; }
    cut = d.x + w - clip.x - clip.w;
    if (cut > 0) { w -= cut; }
    cut = clip.y - d.y;
    if (cut > 0) { h -= cut; d.y += cut; sy += cut; }
    cut = d.y + h - clip.y - clip.h;
    if (cut > 0) { h -= cut; }
    if (w <= 0 || h <= 0) {
      w = 0;
      h = 0;
    }
    if (dstrect) {
      sdl12.writeRect(dstrect, { x: d.x, y: d.y, w: w, h: h });
    }
    if (w > 0) {
      webCaches.chain().blit(src, sx, sy, w, h, dst, d.x, d.y);
    }
    return 0;
  },

  // SDL 1.2's fill: the rectangle (the whole surface when null) is cut to the
  // clip rectangle, and the part filled is written back into it.
  SDL_FillRect__deps: ['$sdl12'],
  SDL_FillRect: function(surf, rect, colour) {
    var data = emscriptenSdl.surface(surf);
    var clip = sdl12.clipOf(data);
    var r = clip;
    if (rect) {
      var want = sdl12.readRect(rect);
      var x = Math.max(want.x, clip.x);
      var y = Math.max(want.y, clip.y);
      r = { x: x, y: y,
            w: Math.max(0, Math.min(want.x + want.w, clip.x + clip.w) - x),
            h: Math.max(0, Math.min(want.y + want.h, clip.y + clip.h) - y) };
      sdl12.writeRect(rect, r);
      if (r.w === 0 || r.h === 0) {
        return 0;
      }
    }
    var whole = r.x === 0 && r.y === 0 && r.w === data.width && r.h === data.height;
    webCaches.chain().fill(surf, whole ? null : r, colour);
    return 0;
  },

  // Emscripten's is a no-op. Here the pixels of the key colour become
  // transparent in the surface's canvas, once, when the key is set; drawing
  // into the surface afterwards is not keyed.
  SDL_SetColorKey__deps: ['$sdl12'],
  SDL_SetColorKey: function(surf, flag, key) {
    var data = emscriptenSdl.surface(surf);
    if (!data) {
      emscriptenSdl.setError('SDL_SetColorKey: passed a NULL surface');
      return -1;
    }
    if (flag & 0x00020000 /* SDL_SRCCOLORKEY in emscripten's headers */) {
      webCaches.chain().settle(surf);
      var image = data.ctx.getImageData(0, 0, data.width, data.height);
      var pixels = new Uint32Array(image.data.buffer);
      // SDL_MapRGB gives opaque RGBA, as canvas pixels read little-endian.
      var keyed = (key | 0xff000000) >>> 0;
      for (var i = 0; i < pixels.length; ++i) {
        if (pixels[i] === keyed) {
          pixels[i] = 0;
        }
      }
      data.ctx.putImageData(image, 0, 0);
      webCaches.changed(data);
    }
    return 0;
  },

  // Emscripten lacks it: every surface is already in the screen's format,
  // so a copy is the conversion.
  SDL_DisplayFormat__deps: ['$sdl12', 'SDL_ConvertSurface'],
  SDL_DisplayFormat: function(surf) {
    if (!surf) {
      return 0;
    }
    webCaches.chain().settle(surf);
    return _SDL_ConvertSurface(surf);
  },

  // The frame is complete: everything held back is drawn; the page is told.
  // A game that has kept the browser's main thread for longer than
  // longestHold hands it back here for a moment, so that the page answers
  // (its Quit button, a key) while frames take longer than their pace.
  SDL_Flip__deps: ['$sdl12'],
  SDL_Flip: function(surf) {
    if (!emscriptenSdl.resuming()) {
      webCaches.chain().frameEnd();
      if (Module['onFrame']) {
        Module['onFrame']();
      }
      if (performance.now() - sdl12.handedBackAt < sdl12.longestHold) {
        return 0;
      }
    }
    sdl12.handBack(0);
    return 0;
  },

  // The frame's pause: the browser has its main thread meanwhile.
  SDL_Delay__deps: ['$sdl12'],
  SDL_Delay: function(ms) {
    sdl12.handBack(ms);
  },

  // Emscripten copies the canvas into the surface's memory here, so the
  // game (the covered-draw culling) reads every pixel drawn so far.
  SDL_LockSurface__deps: ['$sdl12'],
  SDL_LockSurface: function(surf) {
    webCaches.chain().settle(surf);
    var result = emscriptenSdl.lock(surf);
    emscriptenSdl.showLockCount(surf);
    return result;
  },

  // The last unlock copies the surface's memory back into its canvas.
  SDL_UnlockSurface__deps: ['$sdl12'],
  SDL_UnlockSurface: function(surf) {
    emscriptenSdl.unlock(surf);
    emscriptenSdl.showLockCount(surf);
    webCaches.changed(emscriptenSdl.surface(surf));
  },

  // SDL 1.2's error text, with the %s and %d the game's messages use.
  SDL_SetError__deps: ['$sdl12'],
  SDL_SetError: function(format, args) {
    var text = UTF8ToString(format).replace(/%[sd%]/g, function(directive) {
      if (directive === '%%') {
        return '%';
      }
      var value = HEAP32[args >> 2];
      args += 4;
      return directive === '%s' ? UTF8ToString(value) : String(value);
    });
    emscriptenSdl.setError(text);
  },

  // Every surface shows its lock count from the start, as SDL 1.2's do, and
  // held keys go down once. The pads are started with the video: emscripten
  // hears them only when SDL_Init itself is asked for them (its
  // SDL_InitSubSystem does nothing), where SDL 1.2 starts them on request.
  SDL_Init__deps: ['$sdl12'],
  SDL_Init: function(flags) {
    var joystick = 0x200; // SDL_INIT_JOYSTICK
    return emscriptenSdl.init(flags | joystick, emscriptenSdl.showLockCount, sdl12.keepEvent);
  },

  // Fullscreen belongs to the browser in the page (its F11, or the page's
  // button): the game's toggle changes nothing, as a refused toggle does.
  SDL_WM_ToggleFullScreen: function(surface) {
    return 0;
  },
};

mergeInto(LibraryManager.library, LibrarySdl12);
