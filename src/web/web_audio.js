// The game's sound in the page, over emscripten's SDL_mixer layer (one
// AudioContext for Web Audio). Browsers keep that context suspended until the
// player acts: it is resumed here on the first trusted key press, click or
// touch end, and the game starts no sound until it runs, so nothing queued
// before then bursts out at once. A touch's start is no user activation, and
// the synthetic key events of on-screen controls and the pad are untrusted:
// neither starts the sound.
//
// The sounds are loaded from memory (the game reads and checks each file
// first), so emscripten's Mix_LoadWAV_RW decodes them with decodeAudioData;
// the page sets Module.noAudioDecoding so that the preload plugins leave
// the .wav files alone.

mergeInto(LibraryManager.library, {
  $webAudio: {
    listening: false,
    // The events that carry a user activation.
    events: ['keydown', 'mousedown', 'pointerup', 'touchend'],
    resume: function(event) {
      if (!event.isTrusted || !SDL.audioContext) return;
      if (event.type === 'keydown' && event.key === 'Escape') return;
      if (SDL.audioContext.state === 'running') {
        webAudio.stop();
        return;
      }
      SDL.audioContext.resume().then(function() {
        if (SDL.audioContext.state === 'running') webAudio.stop();
      }, function() {});
    },
    stop: function() {
      webAudio.events.forEach(function(type) {
        document.removeEventListener(type, webAudio.resume, true);
      });
    },
  },

  // A reader over bytes in memory, the sound loader's: emscripten hands out
  // numbered handles, and handle 0 reads as null in C. The picture loader's
  // readers are freed, which can leave the table empty: handle 0 is then
  // kept unused here as it is there (sdl_web.js).
  SDL_RWFromConstMem__deps: ['$SDL'],
  SDL_RWFromConstMem: function(mem, size) {
    if (SDL.rwops.length === 0) {
      SDL.rwops.push(null);
    }
    SDL.rwops.push({ bytes: mem, count: size });
    return SDL.rwops.length - 1;
  },

  // Called once the mixer is open: listen for the player's first act.
  web_audio_open__deps: ['$webAudio'],
  web_audio_open: function() {
    if (webAudio.listening) return;
    webAudio.listening = true;
    webAudio.events.forEach(function(type) {
      document.addEventListener(type, webAudio.resume, true);
    });
  },

  // Whether sound may start: the context runs.
  web_audio_running: function() {
    return SDL.audioContext && SDL.audioContext.state === 'running' ? 1 : 0;
  },

  // The sound is on or off (M, or the page's button): the page shows it.
  web_sound_state: function(muted) {
    if (Module['onSoundState']) Module['onSoundState'](!!muted);
  },
});
