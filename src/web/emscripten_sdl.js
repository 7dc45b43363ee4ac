// The one file that knows emscripten's SDL layer from the inside: its
// `SDL` object (surfaces, events, error text, the RWops table), the functions
// it defines that this layer wraps, and its image loader; and its terminal,
// which carries the game's standard output. The other files of
// the web layer reach emscripten only through `emscriptenSdl` below (and the
// C API and library-writing macros every JavaScript library uses).
//
// A surface's record, as emscripten keeps it, is what `surface()` hands out;
// the other files read these fields of it and no others: width, height,
// canvas, ctx (the canvas's 2D context), alpha (0-255), clipRect (absent
// when the whole surface is the clip rectangle) and locked (the lock count);
// caches.js adds one field of its own to it, webVersion.
//
// Written for, and checked against, emscripten 3.1.6's src/library_sdl.js
// (Debian's emscripten 3.1.6~dfsg). Linking with any other version stops
// here: read that version's library_sdl.js for every name used below, then
// change the version.
var emscriptenSdlWrittenFor = '3.1.6';
if (EMSCRIPTEN_VERSION !== emscriptenSdlWrittenFor) {
  error('src/web/emscripten_sdl.js was written for emscripten ' + emscriptenSdlWrittenFor +
        ' and this is emscripten ' + EMSCRIPTEN_VERSION + ': check every name it uses in this ' +
        "version's src/library_sdl.js, then change emscriptenSdlWrittenFor.");
}

var LibraryEmscriptenSdl = {
  // Emscripten's own definitions, kept under names of ours before the other
  // files of this layer replace them.
  web_em_lock_surface: LibraryManager.library.SDL_LockSurface,
  web_em_lock_surface__deps: ['$SDL'],
  web_em_unlock_surface: LibraryManager.library.SDL_UnlockSurface,
  web_em_unlock_surface__deps: ['$SDL'],
  web_em_init: LibraryManager.library.SDL_Init,
  web_em_init__deps: LibraryManager.library.SDL_Init__deps.concat(['$SDL']),
  web_em_img_load_rw: LibraryManager.library.IMG_Load_RW,
  web_em_img_load_rw__deps: LibraryManager.library.IMG_Load_RW__deps.concat(['$SDL']),
  web_em_free_surface: LibraryManager.library.SDL_FreeSurface,
  web_em_free_surface__deps: ['$SDL'],
  web_em_num_joysticks: LibraryManager.library.SDL_NumJoysticks,
  web_em_num_joysticks__deps: ['$SDL'],
  web_em_play_channel: LibraryManager.library.Mix_PlayChannel,
  web_em_play_channel__deps: ['$SDL'],

  // The game's standard output and standard error as the bytes it wrote.
  // Emscripten's terminals decode each line as UTF-8 and hand the text to
  // Module.print (standard output, along with the runtime's own messages)
  // and Module.printErr (standard error, likewise); here each line the game
  // writes, with its "\n", goes as bytes to Module.gameOutput or
  // Module.gameError when the page has them (a line cut short, flushed at
  // the exit, goes without). Module.print and Module.printErr then hear only
  // the runtime.
  $emscriptenOutput__deps: ['$TTY'],
  $emscriptenOutput__postset:
    'emscriptenOutput.hook(TTY.default_tty_ops, "gameOutput", out);' +
    'emscriptenOutput.hook(TTY.default_tty1_ops, "gameError", err);',
  $emscriptenOutput: {
    // Hands the lines written to the terminal `ops` to Module[receiver], or
    // as text to `fallback` when the page has no such receiver.
    hook: function(ops, receiver, fallback) {
      // The line so far (made when hooked: library objects are written out
      // as text).
      var line = new Uint8Array(256);
      var length = 0;
      var hand = function(withNewline) {
        var bytes = line.slice(0, length);
        length = 0;
        if (Module[receiver]) {
          Module[receiver](bytes, withNewline);
        } else {
          // Module.print and printErr take a line without its "\n".
          fallback(UTF8ArrayToString(bytes, 0, withNewline ? bytes.length - 1 : bytes.length));
        }
      };
      ops.put_char = function(tty, value) {
        if (value === null) {
          hand(false);
          return;
        }
        if (length === line.length) {
          var longer = new Uint8Array(line.length * 2);
          longer.set(line);
          line = longer;
        }
        line[length++] = value;
        if (value === 10 /* '\n' */) {
          hand(true);
        }
      };
      ops.flush = function(tty) {
        if (length > 0) {
          hand(false);
        }
      };
    },
  },

  $emscriptenSdl__deps: ['$SDL', '$emscriptenOutput', 'web_em_lock_surface',
                         'web_em_unlock_surface', 'web_em_init', 'web_em_img_load_rw',
                         'web_em_free_surface', 'web_em_num_joysticks', 'emscripten_sleep',
                         '$PATH_FS', 'SDL_LockSurface'],
  $emscriptenSdl: {
    // Messages for SDL_GetError, allocated once each.
    errors: {},
    newSurface: null,
    eventFilter: null,
    hooked: false,

    // A surface's record, its picture in its canvas (setPicture).
    surface: function(surf) {
      var data = SDL.surfaces[surf];
      if (data && data.webPicture) {
        data.ctx.putImageData(data.webPicture, 0, 0);
        data.webPicture = null;
      }
      return data;
    },

    // A surface's record as it is: its canvas may still wait for its
    // picture (webPicture).
    record: function(surf) {
      return SDL.surfaces[surf];
    },

    // The whole picture of a surface no one has used yet (a new one, or one
    // whose picture is still waiting), as `image` (an ImageData that never
    // changes) gives it: put in its canvas only when the surface is first
    // used, so that a picture the game prepares and does not show yet costs
    // no drawing.
    setPicture: function(surf, image) {
      SDL.surfaces[surf].webPicture = image;
    },

    // A new surface of surf's size and kind, as emscripten's
    // SDL_ConvertSurface makes it, without its picture.
    blankCopy: function(surf) {
      var data = SDL.surfaces[surf];
      var copy = SDL.makeSurface(data.width, data.height, data.flags, false, 'copy:' + data.source);
      SDL.surfaces[copy].ctx.globalCompositeOperation = data.ctx.globalCompositeOperation;
      return copy;
    },

    screen: function() {
      return SDL.screen;
    },

    setError: function(text) {
      if (!emscriptenSdl.errors[text]) {
        emscriptenSdl.errors[text] = allocateUTF8(text);
      }
      SDL.errorMessage = emscriptenSdl.errors[text];
    },

    // Emscripten keeps the lock count in its record only and leaves the
    // surface's own field as malloc left it: copy it there.
    showLockCount: function(surf) {
      HEAP32[(surf + {{{ C_STRUCTS.SDL_Surface.locked }}}) >> 2] = SDL.surfaces[surf].locked || 0;
    },

    // SDL's quit event, as emscripten makes it from the page's 'unload'.
    pushQuit: function() {
      SDL.events.push({ type: 'unload' });
    },

    cssColour: function(colour) {
      return SDL.translateColorToCSSRGBA(colour);
    },

    // Emscripten's lock, unlock and free, unchanged.
    free: function(surf) {
      _web_em_free_surface(surf);
    },
    // Emscripten's lock; `known`, when given, is an ImageData of the pixels
    // the surface's canvas holds, copied instead of read back (and not even
    // copied when the surface's memory holds them still, from its last lock).
    lock: function(surf, known) {
      var data = SDL.surfaces[surf];
      if (!known || data.locked || surf === SDL.screen) {
        data.webHolds = null;
        emscriptenSdl.surface(surf);
        return _web_em_lock_surface(surf);
      }
      data.locked = 1;
      if (!data.buffer) {
        data.buffer = _malloc(data.width * data.height * 4);
      }
      {{{ makeSetValue('surf', C_STRUCTS.SDL_Surface.pixels, 'data.buffer', 'void*') }}};
      if (data.webHolds !== known) {
        HEAPU8.set(known.data, data.buffer);
        data.webHolds = known;
      }
      return 0;
    },
    // Emscripten's unlock, which writes the surface's memory back into its
    // canvas; false, with nothing written, when the last unlock of a surface
    // locked with `known` pixels finds its memory still holding them.
    unlock: function(surf) {
      var data = SDL.surfaces[surf];
      var known = data.webHolds;
      if (known && data.locked === 1) {
        var words = known.data.length >> 2;
        var memory = HEAPU32.subarray(data.buffer >> 2, (data.buffer >> 2) + words);
        var pixels = new Uint32Array(known.data.buffer, known.data.byteOffset, words);
        var i = 0;
        while (i < words && memory[i] === pixels[i]) {
          ++i;
        }
        if (i === words) {
          data.locked = 0;
          return false;
        }
      }
      if (known) {
        // Emscripten's unlock writes the memory through data.image, which a
        // lock with known pixels does not make.
        data.webHolds = null;
        data.image = new ImageData(data.width, data.height);
      }
      // The memory becomes the whole picture: one still waiting is dropped.
      if (data.locked === 1) {
        data.webPicture = null;
      }
      _web_em_unlock_surface(surf);
      return true;
    },

    // Emscripten's SDL_Init, with the two hooks installed first:
    // onSurface(surf) after every surface emscripten makes, and
    // keepEvent(event), false for a browser event SDL must never see.
    // Its key listeners are added inside SDL_Init, so the filter must be in
    // place before.
    init: function(flags, onSurface, keepEvent) {
      emscriptenSdl.newSurface = onSurface;
      emscriptenSdl.eventFilter = keepEvent;
      if (!emscriptenSdl.hooked) {
        emscriptenSdl.hooked = true;
        var makeSurface = SDL.makeSurface;
        SDL.makeSurface = function() {
          var surf = makeSurface.apply(SDL, arguments);
          emscriptenSdl.newSurface(surf);
          return surf;
        };
        var receive = SDL.receiveEvent;
        SDL.receiveEvent = function(event) {
          if (emscriptenSdl.eventFilter(event)) {
            receive(event);
          }
        };
      }
      return _web_em_init(flags);
    },

    // The picture the browser decoded from the packed world's file `file`
    // while the page loaded, as a new surface; 0 if it could not. Emscripten's
    // loader takes a handle into its RWops table, whose entry 0 reads as null
    // in C and is kept unused.
    loadPicture: function(file) {
      var reader = emscriptenSdl.addReader({ filename: file, mimetype: Browser.getMimetype(file) });
      var surf = _web_em_img_load_rw(reader, 1);
      if (surf) {
        // The loader reads the picture into memory by locking the surface
        // and lowering the count behind SDL_UnlockSurface's back.
        emscriptenSdl.showLockCount(surf);
      }
      return surf;
    },

    // A picture the page decoded (picturePixels), as a new surface made as
    // emscripten's loader makes one, its pixels in its memory and waiting
    // for its canvas (setPicture): a picture the game only copies is never
    // drawn.
    loadDecoded: function(file, pixels) {
      var surf = SDL.makeSurface(pixels.width, pixels.height, 0, false,
                                 'load:' + PATH_FS.resolve(file));
      var data = SDL.surfaces[surf];
      data.webPicture = pixels;
      // The loader's lock, whose count it lowers behind SDL_UnlockSurface's
      // back, leaves the pixels in memory.
      _SDL_LockSurface(surf);
      data.locked--;
      emscriptenSdl.showLockCount(surf);
      return surf;
    },

    // The page's own decoder for the world's pictures whose names match
    // `pattern`, asked before emscripten's image plugin (the browser's
    // decoder) as the world's files go in: decode(bytes) gives the picture
    // as an ImageData, or null to leave the file to the browser. The
    // page's pictures are kept as their pixels (picturePixels, loaded by
    // loadDecoded), the browser's as canvases.
    decodePictures: function(pattern, decode) {
      if (!Module['preloadPlugins']) {
        Module['preloadPlugins'] = [];
      }
      var plugin = {
        canHandle: function(name) {
          return !Module['noImageDecoding'] && pattern.test(name);
        },
        handle: function(bytes, name, onload, onerror) {
          var image = decode(bytes);
          if (image) {
            Module['preloadedImages'][name] = { width: image.width, height: image.height,
                                                webPixels: image };
            onload(bytes);
            return;
          }
          var others = Module['preloadPlugins'].filter(function(other) {
            return other !== plugin && other.canHandle(name);
          });
          if (others.length > 0) {
            others[0].handle(bytes, name, onload, onerror);
          } else {
            onload(bytes);
          }
        },
      };
      Module['preloadPlugins'].push(plugin);
    },

    // The pixels of the world's file `file` when the page decoded it
    // (decodePictures), as an ImageData; else null.
    picturePixels: function(file) {
      var picture = Module['preloadedImages'][PATH_FS.resolve(file)];
      return picture && picture.webPixels ? picture.webPixels : null;
    },

    // A new reader in emscripten's RWops table, by its handle. Handle 0 reads
    // as null in C and is kept unused: the loaders free their readers, which
    // can leave the table empty.
    addReader: function(entry) {
      if (SDL.rwops.length === 0) {
        SDL.rwops.push(null);
      }
      SDL.rwops.push(entry);
      return SDL.rwops.length - 1;
    },

    // Whether the browser shows any pad (emscripten counts empty slots too),
    // and emscripten's count.
    padShown: function() {
      var pads = SDL.getGamepads();
      for (var i = 0; i < pads.length; ++i) {
        if (pads[i]) {
          return true;
        }
      }
      return false;
    },
    padCount: function() {
      return _web_em_num_joysticks();
    },

    // Whether a loaded sound (Mix_LoadWAV_RW's handle) is decoded and ready
    // to play at once.
    soundReady: function(chunk) {
      var sound = SDL.audios[chunk];
      return !!sound && (!sound.webAudio || !!sound.webAudio.decodedBuffer);
    },

    // Emscripten's Mix_OpenAudio without the AudioContext (nor its own
    // resuming of it: web_audio.js resumes it), and the context, made apart.
    openMixer: function(frequency, format, channels, chunksize) {
      SDL.allocateChannels(32);
      SDL.mixerFrequency = frequency;
      SDL.mixerFormat = format;
      SDL.mixerNumChannels = channels;
      SDL.mixerChunkSize = chunksize;
    },
    makeAudioContext: function() {
      SDL.openAudioContext();
      return SDL.audioContext;
    },

    // The mixer's AudioContext, once it is made.
    audioContext: function() {
      return SDL.audioContext;
    },

    // Hands the browser its main thread for `ms` milliseconds, the game's
    // call stack unwound meanwhile (ASYNCIFY): the function of the web layer
    // that calls it is called again, with resuming() true, when the game
    // resumes, and must call it again then.
    sleep: function(ms) {
#if ASYNCIFY
      _emscripten_sleep(ms);
#else
      abort('the web layer cannot sleep without ASYNCIFY');
#endif
    },

    resuming: function() {
#if ASYNCIFY
      return Asyncify.state === Asyncify.State.Rewinding;
#else
      return false;
#endif
    },
  },

  // A reader over bytes in memory: the sound loader's (the game reads and
  // checks each sound file itself, then hands its bytes to Mix_LoadWAV_RW).
  SDL_RWFromConstMem__deps: ['$emscriptenSdl'],
  SDL_RWFromConstMem: function(mem, size) {
    return emscriptenSdl.addReader({ bytes: mem, count: size });
  },

};

mergeInto(LibraryManager.library, LibraryEmscriptenSdl);
