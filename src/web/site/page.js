// The page around the game: the console beside the canvas, the loading
// indicator, the Quit and Play again buttons and the keys. Loaded first,
// before the touch controls (touch.js), the layout (layout.js), the offline
// copy (offline.js), the world (packs.js: a world kept in the browser, or
// the built-in world.js) and the game (game.js), which take their settings
// from Module.
'use strict';

// Lines that emscripten's runtime prints through the game's own output. They
// are not the game's and never reach the console. Each pattern is a whole
// line, so no line the game prints is ever taken for one of them.
var runtimeLines = [
  /^SDL_Quit called \(and ignored\)$/,
  /^SDL_VideoQuit called \(and ignored\)$/,
  /^SDL_QuitSubSystem called \(and ignored\)$/,
  /^IMG_Quit called \(and ignored\)$/,
  /^Image .* could not be decoded$/,
  /^warning: (no blob constructor|no BlobBuilder|Browser does not support creating object URLs).*$/,
];

// What the people in the world say comes in these lines; everything else the
// game prints is its progress.
var talkPrefixes = ['NPC NUM : ', 'NPC TEXT: '];

// What the page knows of the game, for the player and for the tests.
var ostravel = {
  state: 'loading',  // then 'running', then 'ended'; or 'failed': no world
  exitStatus: null,
  lines: [],         // every game line, in order
  frames: 0,
  firstFrameAt: null,  // performance.now() at the end of the first frame
  muted: null,         // whether the game's sound is off, once it is open
};

function isRuntimeLine(text) {
  return runtimeLines.some(function(pattern) {
    return pattern.test(text);
  });
}

function isTalk(text) {
  return talkPrefixes.some(function(prefix) {
    return text.startsWith(prefix);
  });
}

// Lines wait to be shown until the code that printed them is done (one
// frame's, or start-up's), then go on the console together: one layout for
// them all, not one per line.
var pendingLines = [];

function addConsoleLine(text) {
  pendingLines.push(text);
  if (pendingLines.length === 1) {
    queueMicrotask(showPendingLines);
  }
}

function showPendingLines() {
  var console = document.getElementById('console');
  var atBottom = console.hidden ||
    console.scrollHeight - console.scrollTop - console.clientHeight < 4;
  var lines = document.createDocumentFragment();
  pendingLines.forEach(function(text) {
    var line = document.createElement('div');
    line.className = 'line ' + (isTalk(text) ? 'talk' : 'progress');
    line.textContent = text;
    lines.appendChild(line);
  });
  pendingLines = [];
  console.appendChild(lines);
  if (atBottom) {
    console.scrollTop = console.scrollHeight;
  }
}

function gameLine(text) {
  if (isRuntimeLine(text)) {
    window.console.log('[runtime] ' + text);
    return;
  }
  ostravel.lines.push(text);
  addConsoleLine(text);
}

function gameEnded(status) {
  ostravel.state = 'ended';
  ostravel.exitStatus = status;
  document.getElementById('loading').hidden = true;
  document.getElementById('quit').disabled = true;
  document.getElementById('again').hidden = false;
  wakeLock.drop();
}

// The world could not be loaded: world.js says so when its package cannot
// be fetched or is not the one it was packed with (empty, cut short). The
// game never starts; the status line says why instead of "Loading the
// world..." for ever.
function worldFailed(why) {
  if (ostravel.state !== 'loading') {
    return;
  }
  ostravel.state = 'failed';
  var status = document.getElementById('loading');
  status.textContent = 'The world could not be loaded: ' + why + '. Reload the page to try again.';
  status.hidden = false;
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: gameLine,
  printErr: function(text) {
    window.console.warn(text);
  },
  setStatus: function(text) {
    if (text && ostravel.state === 'loading') {
      document.getElementById('loading').textContent = text;
    }
  },
  onRuntimeInitialized: function() {
    ostravel.state = 'running';
    document.getElementById('quit').disabled = false;
    wakeLock.take();
  },
  // Called by the web layer at the end of every frame.
  onFrame: function() {
    ostravel.frames += 1;
    if (ostravel.firstFrameAt === null) {
      ostravel.firstFrameAt = performance.now();
      document.getElementById('loading').hidden = true;
    }
  },
  onExit: gameEnded,
  worldFailed: worldFailed,
  // The sounds are .wav files the game reads and checks itself: the preload
  // plugins must not turn them into <audio> elements.
  noAudioDecoding: true,
  // Called by the game when its sound opens and whenever M turns it off or on.
  onSoundState: function(muted) {
    var button = document.getElementById('sound');
    ostravel.muted = muted;
    button.disabled = false;
    button.textContent = muted ? 'Sound off' : 'Sound on';
    button.setAttribute('aria-pressed', String(!muted));
  },
  onAbort: function(what) {
    gameEnded(null);
    document.getElementById('loading').textContent = 'The game stopped: ' + what;
    document.getElementById('loading').hidden = false;
  },
};

// The caption the game gives its window is the page's title; show it too.
new MutationObserver(function() {
  document.getElementById('caption').textContent = document.title;
}).observe(document.querySelector('title'), { childList: true });

document.getElementById('quit').addEventListener('click', function() {
  Module.sendQuit();
});

// The Sound button presses M for the player.
document.getElementById('sound').addEventListener('click', function() {
  ['keydown', 'keyup'].forEach(function(type) {
    document.dispatchEvent(new KeyboardEvent(type, { key: 'm', code: 'KeyM', keyCode: 77,
                                                     which: 77, bubbles: true }));
  });
});

document.getElementById('again').addEventListener('click', function() {
  location.reload();
});

// The page's buttons never keep the focus: a focused button would be pressed
// again by a later Space or Enter meant for the game.
document.querySelector('header').addEventListener('click', function(event) {
  var button = event.target.closest('button');
  if (button) {
    button.blur();
  }
});

// The game's keys never scroll the page or press a button, before, during
// and after a game.
var scrollKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar'];
window.addEventListener('keydown', function(event) {
  if (scrollKeys.indexOf(event.key) >= 0) {
    event.preventDefault();
  }
}, true);
