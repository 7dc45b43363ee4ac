// The browser's side of the game's SDL 1.2 calls: what emscripten's SDL
// layer lacks, or does otherwise than SDL 1.2 on the desktop, filled in so the
// same game runs here unchanged. Linked with --js-library by the web build
// only; a name defined here replaces emscripten's own.
//
// Surfaces are canvases here, every one in the same 32-bit RGBA format.

var LibraryOstravelWeb = {
  $webLayer__deps: ['$SDL', 'web_sdl_fill_rect', '$frameSkip'],
  // The page's Quit button: the window's close button of the desktop.
  $webLayer__postset: "Module['sendQuit'] = function() { webLayer.sendQuit(); };",
  $webLayer: {
    // Messages for SDL_GetError, allocated once each.
    errors: {},

    setError: function(text) {
      if (!webLayer.errors[text]) {
        webLayer.errors[text] = allocateUTF8(text);
      }
      SDL.errorMessage = webLayer.errors[text];
    },

    // SDL 1.2 keeps a surface's lock count in the surface; emscripten keeps
    // it in its own record only and leaves the field as malloc left it.
    showLocked: function(surf) {
      HEAP32[(surf + {{{ C_STRUCTS.SDL_Surface.locked }}}) >> 2] = SDL.surfaces[surf].locked || 0;
    },

    // Emscripten's fill, after the background run is drawn. A fill of the
    // whole screen starts the next run instead, and is drawn with it.
    fill: function(surf, rect, color) {
      var data = SDL.surfaces[surf];
      if (surf === SDL.screen) {
        webLayer.flush();
        if (!rect && !data.clipRect && Module['cacheBackground'] !== false) {
          webLayer.startRun(color);
          return 0;
        }
      }
      webLayer.changed(data);
      return _web_sdl_fill_rect(surf, rect, color);
    },

    sendQuit: function() {
      // Emscripten's SDL turns a page 'unload' into SDL_QUIT.
      SDL.events.push({ type: 'unload' });
    },

    // A surface's picture changed: a copy of it made earlier is stale.
    changed: function(data) {
      data.webVersion = (data.webVersion || 0) + 1;
    },

    // The background: the run of blits from one picture that follows a fill
    // of the whole screen (the game's tiles). Emscripten pays a canvas draw
    // per blit; the run is drawn once into a picture of its own and that
    // picture copied to the screen while the run stays the same, so a frame
    // pays one draw for it. Every pixel is as the blits would draw them.
    run: null,
    cache: null,

    startRun: function(color) {
      webLayer.run = { color: color, src: null, ops: [] };
    },

    // Draws the fill and the run collected since, from the cached picture
    // (which holds the fill too) when it is the same run as before.
    flush: function() {
      var run = webLayer.run;
      webLayer.run = null;
      if (!run) {
        return;
      }
      if (run.ops.length === 0) {
        _web_sdl_fill_rect(SDL.screen, 0, run.color);
        return;
      }
      var screen = SDL.surfaces[SDL.screen];
      var cache = webLayer.cache;
      if (!webLayer.sameRun(cache, run)) {
        if (!cache || cache.canvas.width !== screen.width || cache.canvas.height !== screen.height) {
          var canvas = document.createElement('canvas');
          canvas.width = screen.width;
          canvas.height = screen.height;
          cache = { canvas: canvas, ctx: canvas.getContext('2d') };
        }
        var ctx = cache.ctx;
        ctx.fillStyle = SDL.translateColorToCSSRGBA(run.color);
        ctx.fillRect(0, 0, screen.width, screen.height);
        var ops = run.ops;
        for (var i = 0; i < ops.length; i += 6) {
          ctx.drawImage(run.src.canvas, ops[i], ops[i + 1], ops[i + 2], ops[i + 3], ops[i + 4],
                        ops[i + 5], ops[i + 2], ops[i + 3]);
        }
        cache.color = run.color;
        cache.src = run.src;
        cache.version = run.src.webVersion;
        cache.ops = ops;
        webLayer.cache = cache;
      }
      screen.ctx.drawImage(cache.canvas, 0, 0);
    },

    sameRun: function(cache, run) {
      if (!cache || cache.color !== run.color || cache.src !== run.src ||
          cache.version !== run.src.webVersion || cache.ops.length !== run.ops.length) {
        return false;
      }
      for (var i = 0; i < run.ops.length; ++i) {
        if (cache.ops[i] !== run.ops[i]) {
          return false;
        }
      }
      return true;
    },

    // SDL 1.2's SDL_UpperBlit: clip to the source and to the destination's
    // clip rectangle, write the drawn (clipped) size back into the destination
    // rectangle (the game's boxes get their size from it), then draw.
    blit: function(src, srcrect, dst, dstrect) {
      if (!src || !dst) {
        webLayer.setError('SDL_UpperBlit: passed a NULL surface');
        return -1;
      }
      var from = SDL.surfaces[src];
      var to = SDL.surfaces[dst];
      var dx = 0, dy = 0;
      if (dstrect) {
        dx = HEAP32[dstrect >> 2];
        dy = HEAP32[(dstrect >> 2) + 1];
      }
      var sx = 0, sy = 0, w = from.width, h = from.height;
      if (srcrect) {
        sx = HEAP32[srcrect >> 2];
        sy = HEAP32[(srcrect >> 2) + 1];
        w = HEAP32[(srcrect >> 2) + 2];
        h = HEAP32[(srcrect >> 2) + 3];
        if (sx < 0) { w += sx; dx -= sx; sx = 0; }
        if (sy < 0) { h += sy; dy -= sy; sy = 0; }
        w = Math.min(w, from.width - sx);
        h = Math.min(h, from.height - sy);
      }
      var clip = to.clipRect || { x: 0, y: 0, w: to.width, h: to.height };
      var cut = clip.x - dx;
      if (cut > 0) { w -= cut; dx += cut; sx += cut; }
      cut = dx + w - clip.x - clip.w;
      if (cut > 0) { w -= cut; }
      cut = clip.y - dy;
      if (cut > 0) { h -= cut; dy += cut; sy += cut; }
      cut = dy + h - clip.y - clip.h;
      if (cut > 0) { h -= cut; }
      if (w <= 0 || h <= 0) {
        w = 0;
        h = 0;
      }
      if (dstrect) {
        HEAP32[dstrect >> 2] = dx;
        HEAP32[(dstrect >> 2) + 1] = dy;
        HEAP32[(dstrect >> 2) + 2] = w;
        HEAP32[(dstrect >> 2) + 3] = h;
      }
      if (w === 0) {
        return 0;
      }
      // The unchanged-frame skip (cache_frame_skip.js) holds the screen's
      // draws until the flip.
      if (src === SDL.screen) {
        frameSkip.release();
      }
      if (dst === SDL.screen) {
        if (frameSkip.holdBlit(from, sx, sy, w, h, dx, dy, function() {
          webLayer.draw(src, from, dst, to, sx, sy, w, h, dx, dy);
        })) {
          return 0;
        }
      } else {
        frameSkip.changing(to);
      }
      webLayer.draw(src, from, dst, to, sx, sy, w, h, dx, dy);
      return 0;
    },

    // Draws a blit clipped by blit().
    draw: function(src, from, dst, to, sx, sy, w, h, dx, dy) {
      var run = webLayer.run;
      if (run && dst === SDL.screen && from.alpha === 255 && (run.src === null || run.src === from)) {
        run.src = from;
        run.ops.push(sx, sy, w, h, dx, dy);
        return;
      }
      if (dst === SDL.screen || src === SDL.screen) {
        webLayer.flush();
      }
      var oldAlpha = to.ctx.globalAlpha;
      to.ctx.globalAlpha = from.alpha / 255;
      to.ctx.drawImage(from.canvas, sx, sy, w, h, dx, dy, w, h);
      to.ctx.globalAlpha = oldAlpha;
      // Unlike emscripten's blit, no copy of the canvas into the surface's
      // memory after each blit: the game never reads surface memory.
      webLayer.changed(to);
    },
  },

  // Emscripten lacks it: every surface is already in the screen's format,
  // so a copy is the conversion.
  SDL_DisplayFormat__deps: ['SDL_ConvertSurface'],
  SDL_DisplayFormat: function(surf) {
    return surf ? _SDL_ConvertSurface(surf) : 0;
  },

  // Emscripten's is a no-op. Here the pixels of the key colour become
  // transparent in the surface's canvas, once, when the key is set; drawing
  // into the surface afterwards is not keyed.
  SDL_SetColorKey__deps: ['$webLayer', '$frameSkip'],
  SDL_SetColorKey: function(surf, flag, key) {
    var data = SDL.surfaces[surf];
    if (!data) {
      webLayer.setError('SDL_SetColorKey: passed a NULL surface');
      return -1;
    }
    if (flag & 0x00020000 /* SDL_SRCCOLORKEY in emscripten's headers */) {
      frameSkip.changing(data);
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
      webLayer.changed(data);
    }
    return 0;
  },

  SDL_UpperBlit__deps: ['$webLayer'],
  SDL_UpperBlit: function(src, srcrect, dst, dstrect) {
    return webLayer.blit(src, srcrect, dst, dstrect);
  },

  web_sdl_fill_rect: LibraryManager.library.SDL_FillRect,
  web_sdl_fill_rect__deps: ['$SDL'],
  SDL_FillRect__deps: ['$webLayer', 'web_sdl_fill_rect', '$frameSkip'],
  SDL_FillRect: function(surf, rect, color) {
    var data = SDL.surfaces[surf];
    // The unchanged-frame skip (cache_frame_skip.js) holds a fill of the
    // whole screen until the flip; any other fill of the screen is drawn at
    // once, after what it holds.
    if (surf === SDL.screen && !rect && !data.clipRect) {
      if (frameSkip.holdFill(color, function() {
        webLayer.fill(surf, rect, color);
      })) {
        return 0;
      }
    } else if (surf === SDL.screen) {
      frameSkip.release();
    } else {
      frameSkip.changing(data);
    }
    return webLayer.fill(surf, rect, color);
  },

  // The frame is complete: draw what is still held back, and tell the page.
  SDL_Flip__deps: ['$webLayer', '$frameSkip'],
  SDL_Flip: function(surf) {
    frameSkip.endFrame();
    webLayer.flush();
    if (Module['onFrame']) {
      Module['onFrame']();
    }
    return 0;
  },

  web_sdl_lock_surface: LibraryManager.library.SDL_LockSurface,
  web_sdl_lock_surface__deps: ['$SDL'],
  SDL_LockSurface__deps: ['$webLayer', 'web_sdl_lock_surface', '$frameSkip'],
  SDL_LockSurface: function(surf) {
    if (surf === SDL.screen) {
      frameSkip.release();
      webLayer.flush();
    }
    var result = _web_sdl_lock_surface(surf);
    webLayer.showLocked(surf);
    return result;
  },

  web_sdl_unlock_surface: LibraryManager.library.SDL_UnlockSurface,
  web_sdl_unlock_surface__deps: ['$SDL'],
  SDL_UnlockSurface__deps: ['$webLayer', 'web_sdl_unlock_surface', '$frameSkip'],
  SDL_UnlockSurface: function(surf) {
    frameSkip.changing(SDL.surfaces[surf]);
    _web_sdl_unlock_surface(surf);
    webLayer.showLocked(surf);
    webLayer.changed(SDL.surfaces[surf]);
  },

  // SDL 1.2's error text, with the %s and %d the game's messages use.
  SDL_SetError__deps: ['$webLayer'],
  SDL_SetError: function(format, args) {
    var text = UTF8ToString(format).replace(/%[sd%]/g, function(directive) {
      if (directive === '%%') {
        return '%';
      }
      var value = HEAP32[args >> 2];
      args += 4;
      return directive === '%s' ? UTF8ToString(value) : String(value);
    });
    webLayer.setError(text);
  },

  // The picture of a file of the packed world, which the browser decoded
  // while the page loaded (WebFiles.cpp reads the file for the game). Handle
  // 0 of emscripten's loader reads as null in C: it is kept unused.
  web_img_load_rw: LibraryManager.library.IMG_Load_RW,
  web_img_load_rw__deps: LibraryManager.library.IMG_Load_RW__deps.concat(['$SDL']),
  web_load_picture__deps: ['$webLayer', 'web_img_load_rw'],
  web_load_picture: function(name) {
    var file = UTF8ToString(name);
    if (SDL.rwops.length === 0) {
      SDL.rwops.push(null);
    }
    SDL.rwops.push({ filename: file, mimetype: Browser.getMimetype(file) });
    var surf = _web_img_load_rw(SDL.rwops.length - 1, 1);
    if (!surf) {
      // Emscripten sets no error text when the browser could not decode it.
      webLayer.setError('Could not decode ' + file + ' as a picture');
    }
    return surf;
  },

  // SDL 1.2 with key repeat off, as the game runs it, sends one key-down per
  // press; the browser repeats key-downs while a key is held. The repeats are
  // dropped before emscripten's SDL sees them. From here on, too, every new
  // surface shows its lock count as SDL 1.2's do.
  web_sdl_init: LibraryManager.library.SDL_Init,
  web_sdl_init__deps: LibraryManager.library.SDL_Init__deps.concat(['$SDL']),
  SDL_Init__deps: ['$webLayer', 'web_sdl_init'],
  SDL_Init: function(flags) {
    if (!webLayer.dropsRepeats) {
      webLayer.dropsRepeats = true;
      // Every surface starts unlocked.
      var makeSurface = SDL.makeSurface;
      SDL.makeSurface = function() {
        var surf = makeSurface.apply(SDL, arguments);
        webLayer.showLocked(surf);
        return surf;
      };
      var receive = SDL.receiveEvent;
      SDL.receiveEvent = function(event) {
        if (event.type === 'keydown' && event.repeat) {
          event.preventDefault();
          return;
        }
        receive(event);
      };
    }
    return _web_sdl_init(flags);
  },
};

mergeInto(LibraryManager.library, LibraryOstravelWeb);
