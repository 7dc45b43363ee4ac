// SDL 1.2's behaviour where emscripten's SDL layer lacks it or does
// otherwise, so that the same game runs here unchanged: the colour key,
// SDL_DisplayFormat, the lock count and clip rectangle in every surface,
// error text, key-downs as with key repeat off, and a frame loop that hands
// the browser its main thread. The blit and the fill, with SDL 1.2's
// clipping, write-back and refusal of locked surfaces, are WebDraws.cpp's.
// Every surface here is a canvas in the same 32-bit RGBA format.
//
// Drawing goes through the chain of caches.js (the speed caches, then the
// plain canvas drawing); emscripten is reached through emscripten_sdl.js.

var LibrarySdl12 = {
  $sdl12__deps: ['$emscriptenSdl', '$webCaches', '$bmpPictures'],
  // The page's Quit button: the window's close button of the desktop.
  $sdl12__postset: "Module['sendQuit'] = function() { emscriptenSdl.pushQuit(); };",
  $sdl12: {
    // When the game last handed the browser its main thread (SDL_Delay), and
    // the longest it may keep it: a game whose frames take longer than its
    // pace never calls SDL_Delay, and the page would stop answering.
    handedBackAt: 0,
    longestHold: 100,

    handBack: function(ms) {
      sdl12.handedBackAt = performance.now();
      emscriptenSdl.sleep(ms);
    },

    // Every surface emscripten makes shows its lock count from the start, as
    // SDL 1.2's do, and has the whole surface as its clip rectangle.
    prepareSurface: function(surf) {
      emscriptenSdl.showLockCount(surf);
      var data = emscriptenSdl.surface(surf);
      var clip = surf + {{{ C_STRUCTS.SDL_Surface.clip_rect }}};
      {{{ makeSetValue('clip', C_STRUCTS.SDL_Rect.x, '0', 'i32') }}};
      {{{ makeSetValue('clip', C_STRUCTS.SDL_Rect.y, '0', 'i32') }}};
      {{{ makeSetValue('clip', C_STRUCTS.SDL_Rect.w, 'data.width', 'i32') }}};
      {{{ makeSetValue('clip', C_STRUCTS.SDL_Rect.h, 'data.height', 'i32') }}};
      webCaches.pictureChanges += 1;
    },

    // Surfaces whose picture is still a world's file, as loaded (key null)
    // or with a colour key set: data.webFrom is { file, key, version }, good
    // while the surface's webVersion is the version. keyedFiles holds each
    // file keyed, by "file key", to be drawn instead of read back and keyed;
    // filePixels their pixels, by "file key" (key null when not keyed), to
    // be copied instead of read back when such a surface is locked.
    keyedFiles: {},
    filePixels: {},
    // The world's file whose picture is being loaded (web_load_picture).
    loading: null,

    fromFile: function(data, file, key) {
      data.webFrom = { file: file, key: key, version: data.webVersion || 0 };
    },

    // Whether the page decoded the world's file itself (bmp_pictures.js):
    // its pixels are all opaque, and known exactly.
    pageDecoded: function(file) {
      return !!emscriptenSdl.picturePixels(file);
    },

    // A copy of `image` (an ImageData) to change.
    copyOf: function(image) {
      return new ImageData(new Uint8ClampedArray(image.data), image.width, image.height);
    },

    // `image` (an ImageData) with its pixels of the colour `keyed` made
    // transparent.
    keyOut: function(image, keyed) {
      var words = new Uint32Array(image.data.buffer);
      for (var i = 0; i < words.length; ++i) {
        if (words[i] === keyed) {
          words[i] = 0;
        }
      }
      return image;
    },

    pictureOf: function(data) {
      var from = data.webFrom;
      return from && from.version === (data.webVersion || 0) ? from : null;
    },

    // The game looks for a pad in every frame while it has none. A browser
    // shows a pad only once one of its buttons was pressed, and then says so
    // (gamepadconnected): until it has, it is not asked at all. After that
    // emscripten asks it twice each time, a slow call: while it shows no
    // pad, it is asked again a tenth of a second later at the soonest (or
    // as soon as it says a pad came).
    padSeen: false,
    noPadsUntil: 0,
    padWait: 100,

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

  // Emscripten's is a no-op. Here the pixels of the key colour become
  // transparent in the surface's canvas, once, when the key is set; drawing
  // into the surface afterwards is not keyed. Reading a canvas back is slow,
  // and the game loads the same few files for many sprites: a picture still
  // as the world's file left it is keyed from a copy made the first time.
  SDL_SetColorKey__deps: ['$sdl12'],
  SDL_SetColorKey: function(surf, flag, key) {
    var data = emscriptenSdl.record(surf);
    if (!data) {
      emscriptenSdl.setError('SDL_SetColorKey: passed a NULL surface');
      return -1;
    }
    if (flag & 0x00020000 /* SDL_SRCCOLORKEY in emscripten's headers */) {
      webCaches.settle(surf);
      // SDL_MapRGB gives opaque RGBA, as canvas pixels read little-endian.
      var keyed = (key | 0xff000000) >>> 0;
      var from = sdl12.pictureOf(data);
      var name = from && from.key === null ? from.file + ' ' + keyed : null;
      // A copy of a file's picture the page decoded, not yet used: its
      // keyed picture waits in its place, made once for each file and key.
      if (name && data.webPicture && sdl12.pageDecoded(from.file)) {
        var picture = sdl12.filePixels[name];
        if (!picture) {
          picture = sdl12.keyOut(sdl12.copyOf(data.webPicture), keyed);
          sdl12.filePixels[name] = picture;
        }
        emscriptenSdl.setPicture(surf, picture);
        webCaches.changed(data);
        sdl12.fromFile(data, from.file, keyed);
        return 0;
      }
      data = emscriptenSdl.surface(surf);
      var known = name ? sdl12.keyedFiles[name] : null;
      if (known) {
        data.ctx.save();
        data.ctx.globalCompositeOperation = 'copy';
        data.ctx.globalAlpha = 1;
        data.ctx.drawImage(known, 0, 0);
        data.ctx.restore();
      } else {
        // A picture as its file left it is not read back: its pixels are
        // known when the page decoded the file itself, or loaded it before.
        var filePixels = from && from.key === null ? sdl12.filePixels[from.file + ' null'] : null;
        var image = sdl12.keyOut(filePixels ? sdl12.copyOf(filePixels) :
                                 data.ctx.getImageData(0, 0, data.width, data.height), keyed);
        data.ctx.putImageData(image, 0, 0);
        if (name) {
          var copy = document.createElement('canvas');
          copy.width = data.width;
          copy.height = data.height;
          copy.getContext('2d').putImageData(image, 0, 0);
          sdl12.keyedFiles[name] = copy;
        }
      }
      webCaches.changed(data);
      if (name) {
        sdl12.fromFile(data, from.file, keyed);
      }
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
    webCaches.settle(surf);
    // A picture still as the page decoded it from the world's file, keyed
    // or not, is not drawn into the copy now: it waits there until the copy
    // is used (emscriptenSdl.setPicture).
    var data = emscriptenSdl.record(surf);
    var picture = sdl12.pictureOf(data);
    var pixels = picture && sdl12.pageDecoded(picture.file) ?
      data.webPicture || sdl12.filePixels[picture.file + ' ' + picture.key] : null;
    if (pixels) {
      var blank = emscriptenSdl.blankCopy(surf);
      emscriptenSdl.setPicture(blank, pixels);
      sdl12.fromFile(emscriptenSdl.record(blank), picture.file, picture.key);
      return blank;
    }
    emscriptenSdl.surface(surf);
    var copy = _SDL_ConvertSurface(surf);
    var from = sdl12.pictureOf(emscriptenSdl.surface(surf));
    if (copy && from) {
      sdl12.fromFile(emscriptenSdl.surface(copy), from.file, from.key);
    }
    return copy;
  },

  // A picture of the world's files (WebFiles.cpp), as the browser decoded it.
  web_load_picture__deps: ['$sdl12'],
  web_load_picture: function(name) {
    var file = UTF8ToString(name);
    // The loader reads the new picture back under a lock: the file's pixels
    // are copied instead after its first load.
    sdl12.loading = file;
    // A picture the page decoded itself is not read back even the first time.
    var pixels = emscriptenSdl.picturePixels(file);
    if (pixels && !sdl12.filePixels[file + ' null']) {
      sdl12.filePixels[file + ' null'] = pixels;
    }
    var surf;
    try {
      surf = pixels ? emscriptenSdl.loadDecoded(file, pixels) : emscriptenSdl.loadPicture(file);
    } finally {
      sdl12.loading = null;
    }
    if (surf) {
      sdl12.fromFile(emscriptenSdl.record(surf), file, null);
    }
    return surf;
  },

  // The frame is complete: everything held back is drawn; the page is told.
  // A program whose loop waits inside itself (ASYNCIFY: the editor's) and
  // has kept the browser's main thread for longer than longestHold hands it
  // back here for a moment, so that the page answers (its Quit button, a
  // key) while frames take longer than their pace. The game's frames are
  // the browser's tasks already (frames.js).
  SDL_Flip__deps: ['$sdl12'],
  SDL_Flip: function(surf) {
    if (!emscriptenSdl.resuming()) {
      webCaches.frameDone();
      if (Module['onFrame']) {
        Module['onFrame']();
      }
#if ASYNCIFY
      if (performance.now() - sdl12.handedBackAt < sdl12.longestHold) {
        return 0;
      }
#else
      return 0;
#endif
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
    webCaches.settle(surf);
    // A picture still as a world's file left it is not read back again
    // (nor put in the canvas if it waits: emscriptenSdl.lock puts it when
    // it reads the canvas).
    var data = emscriptenSdl.record(surf);
    var from = data ? sdl12.pictureOf(data) : null;
    var name = from ? from.file + ' ' + from.key : sdl12.loading ? sdl12.loading + ' null' : null;
    var result = emscriptenSdl.lock(surf, name ? sdl12.filePixels[name] : null);
    if (name && !sdl12.filePixels[name] && data.image) {
      sdl12.filePixels[name] = sdl12.copyOf(data.image);
    }
    emscriptenSdl.showLockCount(surf);
    return result;
  },

  // The last unlock copies the surface's memory back into its canvas, unless
  // it still holds the picture it was locked with (the game only read it).
  SDL_UnlockSurface__deps: ['$sdl12'],
  SDL_UnlockSurface: function(surf) {
    var written = emscriptenSdl.unlock(surf);
    emscriptenSdl.showLockCount(surf);
    if (written) {
      webCaches.changed(emscriptenSdl.surface(surf));
    }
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

  // Every surface is prepared as SDL 1.2 makes them, and held keys go down
  // once. The pads are started with the video: emscripten hears them only
  // when SDL_Init itself is asked for them (its SDL_InitSubSystem does
  // nothing), where SDL 1.2 starts them on request.
  SDL_Init__deps: ['$sdl12'],
  SDL_Init: function(flags) {
    var joystick = 0x200; // SDL_INIT_JOYSTICK
    window.addEventListener('gamepadconnected', function() {
      sdl12.padSeen = true;
      sdl12.noPadsUntil = 0;
    });
    return emscriptenSdl.init(flags | joystick, sdl12.prepareSurface, sdl12.keepEvent);
  },

  // Whatever is drawn from or into the surface is drawn before it goes.
  SDL_FreeSurface__deps: ['$sdl12'],
  SDL_FreeSurface: function(surf) {
    if (surf) {
      webCaches.settle(surf);
      webCaches.pictureChanges += 1;
    }
    emscriptenSdl.free(surf);
  },

  SDL_NumJoysticks__deps: ['$sdl12'],
  SDL_NumJoysticks: function() {
    if (!sdl12.padSeen) {
      return 0;
    }
    var now = performance.now();
    if (now < sdl12.noPadsUntil) {
      return 0;
    }
    if (!emscriptenSdl.padShown()) {
      sdl12.noPadsUntil = now + sdl12.padWait;
      return 0;
    }
    return emscriptenSdl.padCount();
  },

  // Fullscreen belongs to the browser in the page (its F11, or the page's
  // button): the game's toggle changes nothing, as a refused toggle does.
  SDL_WM_ToggleFullScreen: function(surface) {
    return 0;
  },
};

mergeInto(LibraryManager.library, LibrarySdl12);
