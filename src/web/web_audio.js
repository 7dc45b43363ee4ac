// The game's sound in the page, over emscripten's SDL_mixer layer (one
// AudioContext for Web Audio, reached through the adapter, emscripten_sdl.js,
// and made once the sounds are in, after the first frame). Browsers keep
// that context suspended until the player acts: it is resumed here on the
// first trusted key press, click or touch end, and the game starts no sound
// until it runs (the game is told whenever its state changes), so nothing
// queued before then bursts out at once. A touch's start is no user activation, and
// the synthetic key events of on-screen controls and the pad are untrusted:
// neither starts the sound.
//
// The sounds are loaded from memory (the game reads and checks each file
// first, once the page has fetched them after the first frame), so
// emscripten's Mix_LoadWAV_RW decodes them with decodeAudioData.

mergeInto(LibraryManager.library, {
  $webAudio__deps: ['$emscriptenSdl'],
  // The page calls Module.soundsArrived() once it has put the world's sound
  // files in place (it fetches them after the first frame).
  $webAudio__postset: "Module['soundsArrived'] = function() { webAudio.soundsArrived(); };",
  $webAudio: {
    listening: false,
    arrived: false,
    arrivedAt: 0,  // where the game keeps whether they did, once it has said
    runningAt: 0,  // where it keeps whether the context runs

    // The sounds are in: the mixer gets its AudioContext now (making one can
    // take the browser a good part of a second the first time, and nothing
    // sounds before the sounds are in), and the game is told.
    soundsArrived: function() {
      webAudio.arrived = true;
      var context = emscriptenSdl.makeAudioContext();
      if (context) {
        context.addEventListener('statechange', webAudio.showRunning);
        // A player who has acted already need not act again.
        if (navigator.userActivation && navigator.userActivation.hasBeenActive) {
          context.resume().catch(function() {});
        }
      }
      webAudio.showRunning();
      if (webAudio.arrivedAt) {
        HEAP32[webAudio.arrivedAt >> 2] = 1;
      }
    },

    showRunning: function() {
      var context = emscriptenSdl.audioContext();
      if (webAudio.runningAt) {
        HEAP32[webAudio.runningAt >> 2] = context && context.state === 'running' ? 1 : 0;
      }
    },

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

  // Called once the mixer is open, with where the game keeps whether the
  // context runs and whether the sound files are in (WebAudioOutlet.cpp):
  // those are kept up to date, and the player's first act is listened for.
  web_audio_open__deps: ['$webAudio'],
  web_audio_open: function(running, arrived) {
    webAudio.runningAt = running;
    webAudio.showRunning();
    webAudio.arrivedAt = arrived;
    HEAP32[arrived >> 2] = webAudio.arrived ? 1 : 0;
    if (webAudio.listening) return;
    webAudio.listening = true;
    webAudio.events.forEach(function(type) {
      document.addEventListener(type, webAudio.resume, true);
    });
  },

  // The mixer opens without its AudioContext, which comes with the sounds.
  Mix_OpenAudio__deps: ['$webAudio'],
  Mix_OpenAudio: function(frequency, format, channels, chunksize) {
    emscriptenSdl.openMixer(frequency, format, channels, chunksize);
    return 0;
  },

  // A cue whose sound has not been decoded yet is dropped, not played late;
  // a loop (the theme) starts once its sound is ready, unless halted first.
  Mix_PlayChannelTimed__deps: ['$webAudio', 'web_em_play_channel'],
  Mix_PlayChannelTimed: function(channel, chunk, loops, ticks) {
    if (loops === 0 && !emscriptenSdl.soundReady(chunk)) {
      return -1;
    }
    return _web_em_play_channel(channel, chunk, loops);
  },

  // The sound is on or off (M, or the page's button): the page shows it.
  web_sound_state: function(muted) {
    if (Module['onSoundState']) Module['onSoundState'](!!muted);
  },
});
