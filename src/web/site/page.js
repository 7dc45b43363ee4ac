// The page around the game: the console beside the canvas, the loading
// indicator, the Quit and Play again buttons and the keys. Loaded before the
// world (world.js) and the game (game.js), which both take their settings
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
  state: 'loading',  // then 'running', then 'ended'
  exitStatus: null,
  lines: [],         // every game line, in order
  frames: 0,
  firstFrameAt: null,  // performance.now() at the end of the first frame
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

function addConsoleLine(text) {
  var console = document.getElementById('console');
  var atBottom = console.scrollHeight - console.scrollTop - console.clientHeight < 4;
  var line = document.createElement('div');
  line.className = 'line ' + (isTalk(text) ? 'talk' : 'progress');
  line.textContent = text;
  console.appendChild(line);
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

document.getElementById('again').addEventListener('click', function() {
  location.reload();
});

// The game's keys never scroll the page or press a button, before, during
// and after a game.
var gameKeys = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar'];
window.addEventListener('keydown', function(event) {
  if (gameKeys.indexOf(event.key) >= 0) {
    event.preventDefault();
  }
}, true);
