// The game's sound in the page, over emscripten's SDL_mixer layer (one
// AudioContext for Web Audio, reached through the adapter, emscripten_sdl.js). Browsers keep that context suspended until the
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
  $webAudio__deps: ['$emscriptenSdl'],
  $webAudio: {
    listening: false,
    // The events that carry a user activation.
    events: ['keydown', 'mousedown', 'pointerup', 'touchend'],
    resume: function(event) {
      var context = emscriptenSdl.audioContext();
      if (!event.isTrusted || !context) return;
      if (event.type === 'keydown' && event.key === 'Escape') return;
      if (context.state === 'running') {
        webAudio.stop();
        return;
      }
      context.resume().then(function() {
        if (context.state === 'running') webAudio.stop();
      }, function() {});
    },
    stop: function() {
      webAudio.events.forEach(function(type) {
        document.removeEventListener(type, webAudio.resume, true);
      });
    },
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
  web_audio_running__deps: ['$emscriptenSdl'],
  web_audio_running: function() {
    var context = emscriptenSdl.audioContext();
    return context && context.state === 'running' ? 1 : 0;
  },

  // The sound is on or off (M, or the page's button): the page shows it.
  web_sound_state: function(muted) {
    if (Module['onSoundState']) Module['onSoundState'](!!muted);
  },
});
