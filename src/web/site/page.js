// The page around the game: the console beside the canvas, the loading
// indicator, the Quit and Play again buttons and the keys. Loaded first,
// before the touch controls (touch.js), the layout (layout.js), the offline
// copy (offline.js), the world (packs.js: a world kept in the browser, or
// the built-in world.js) and the game (game.js), which take their settings
// from Module.
'use strict';

// What the people in the world say comes in these lines; everything else the
// game prints is its progress.
var talkPrefixes = ['NPC NUM : ', 'NPC TEXT: '];
// What a line the game wrote on its standard error begins with, on the
// console and in the saved log.
var errorPrefix = '[stderr] ';
var errorMark = new TextEncoder().encode(errorPrefix);

// What the page knows of the game, for the player and for the tests.
var ostravel = {
  state: 'loading',  // then 'running', then 'ended'; or 'failed': no world
  exitStatus: null,
  log: null,         // every game line, in order (gameLog below)
  frames: 0,
  firstFrameAt: null,  // performance.now() at the end of the first frame
  muted: null,         // whether the game's sound is off, once it is open
};

function isTalk(text) {
  return talkPrefixes.some(function(prefix) {
    return text.startsWith(prefix);
  });
}

// Everything the game wrote on its standard output since the page opened,
// byte for byte and in order, kept in Blobs (the browser keeps their bytes
// outside the page's script heap): a game that talks for hours costs the
// page nothing. Bytes gather in parts until there are enough to seal into a
// Blob. What it wrote on standard error is kept beside it, each line marked
// and placed where it came among the others, for the saved log.
var gameLog = {
  blobs: [],
  parts: [],
  partBytes: 0,
  sealAt: 64 * 1024,
  lineCount: 0,
  bytes: 0,     // of standard output so far
  errors: [],   // { at: standard output's bytes before it, bytes: the marked line }

  add: function(bytes, withNewline) {
    gameLog.parts.push(bytes);
    gameLog.partBytes += bytes.length;
    gameLog.bytes += bytes.length;
    if (withNewline) {
      gameLog.lineCount += 1;
    }
    if (gameLog.partBytes >= gameLog.sealAt) {
      gameLog.blobs.push(new Blob(gameLog.parts));
      gameLog.parts = [];
      gameLog.partBytes = 0;
    }
  },

  addError: function(bytes, withNewline) {
    var marked = new Uint8Array(errorMark.length + bytes.length + (withNewline ? 0 : 1));
    marked.set(errorMark);
    marked.set(bytes, errorMark.length);
    marked[marked.length - 1] = 10;
    gameLog.errors.push({ at: gameLog.bytes, bytes: marked });
  },

  // Everything on standard output so far, as one Blob.
  blob: function() {
    return new Blob(gameLog.blobs.concat(gameLog.parts), { type: 'text/plain' });
  },

  // The saved log: standard output with the marked lines of standard error
  // where they came.
  savedBlob: function() {
    var output = gameLog.blob();
    var pieces = [];
    var from = 0;
    gameLog.errors.forEach(function(error) {
      pieces.push(output.slice(from, error.at), error.bytes);
      from = error.at;
    });
    pieces.push(output.slice(from));
    return new Blob(pieces, { type: 'text/plain' });
  },

  text: function() {
    return gameLog.blob().text();
  },

  // The player's copy: a file of every line.
  save: function() {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(gameLog.savedBlob());
    link.download = 'ostravel-console.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() {
      URL.revokeObjectURL(link.href);
    }, 60 * 1000);
  },
};
ostravel.log = gameLog;

// The console on the page: the most recent lines only (the log keeps them
// all), and above them a line counting those it dropped. Lines wait to be
// shown until the code that printed them is done (one frame's, or
// start-up's), then go on together, in blocks of lines that the browser lays
// out each on its own: a block that does not change costs nothing, so a full
// console costs a frame what an empty one does. The page never reads the
// console's size to show lines; it follows the newest line only while the
// player has not scrolled away from it, as it finds when he scrolls.
var consoleView = {
  limit: 5000,
  blockSize: 100,
  pending: [],     // lines waiting to be shown, at most twice the limit
  passedBy: 0,     // lines that came and went before they were shown
  blocks: [],      // the blocks on the page, oldest first
  shown: 0,        // lines on the page
  dropped: 0,      // lines dropped from the page
  following: true, // scrolled to the newest line
  scrolling: false,

  element: function() {
    return document.getElementById('console');
  },

  add: function(text) {
    var view = consoleView;
    view.pending.push(text);
    if (view.pending.length === 1) {
      queueMicrotask(view.show);
    } else if (view.pending.length >= 2 * view.limit) {
      view.passedBy += view.pending.length - view.limit;
      view.pending = view.pending.slice(-view.limit);
    }
  },

  show: function() {
    var view = consoleView;
    var lines = view.pending;
    view.pending = [];
    if (lines.length > view.limit) {
      view.passedBy += lines.length - view.limit;
      lines = lines.slice(-view.limit);
    }
    view.dropped += view.passedBy;
    view.passedBy = 0;
    var element = view.element();
    var block = view.blocks[view.blocks.length - 1];
    var fresh = null;
    for (var i = 0; i < lines.length; ++i) {
      if (!block || block.childElementCount >= view.blockSize) {
        if (fresh) {
          element.appendChild(fresh);
        }
        block = document.createElement('div');
        block.className = 'lines';
        view.blocks.push(block);
        fresh = block;
        // The newest blocks stay laid out: the view follows them.
        var settled = view.blocks[view.blocks.length - 3];
        if (settled) {
          settled.classList.add('settled');
        }
      }
      var line = document.createElement('div');
      if (typeof lines[i] === 'string') {
        line.className = isTalk(lines[i]) ? 'line talk' : 'line progress';
        line.textContent = lines[i];
      } else {
        line.className = 'line error';
        line.textContent = errorPrefix + lines[i].error;
      }
      block.appendChild(line);
    }
    if (fresh) {
      element.appendChild(fresh);
    }
    view.shown += lines.length;
    view.trim();
    if (view.following && !view.scrolling && !element.hidden) {
      view.scrolling = true;
      requestAnimationFrame(view.toNewest);
    }
  },

  // Drops the oldest lines beyond the limit, and counts them.
  trim: function() {
    var view = consoleView;
    while (view.shown > view.limit) {
      var oldest = view.blocks[0];
      var over = view.shown - view.limit;
      if (oldest.childElementCount <= over) {
        view.shown -= oldest.childElementCount;
        view.dropped += oldest.childElementCount;
        oldest.remove();
        view.blocks.shift();
      } else {
        for (var i = 0; i < over; ++i) {
          oldest.firstChild.remove();
        }
        view.shown -= over;
        view.dropped += over;
      }
    }
    var count = document.getElementById('console-dropped');
    if (view.dropped > 0) {
      count.hidden = false;
      count.textContent = view.dropped.toLocaleString('en') + ' earlier ' +
        (view.dropped === 1 ? 'line' : 'lines') + ' left the console: Save log has every line.';
    }
  },

  // At the next frame the page draws: the console's own layout is due
  // then anyway.
  toNewest: function() {
    var element = consoleView.element();
    consoleView.scrolling = false;
    element.scrollTop = element.scrollHeight;
  },

  attach: function() {
    var element = consoleView.element();
    element.addEventListener('scroll', function() {
      consoleView.following =
        element.scrollHeight - element.scrollTop - element.clientHeight < 4;
    }, { passive: true });
  },
};

// What a screen reader hears of the game: a person's words, once, as he
// starts talking. The game writes his number and his words in every frame
// the player touches him; the status region speaks only for those who did
// not talk in the frame before. The console itself is no live region.
var speech = {
  before: new Set(),  // who talked in the last frame: "number words"
  now: new Set(),     // who talked in this one
  starting: [],       // the words of those who started in this one
  number: null,
  spoken: 0,          // announcements so far (for the tests)
  most: 3,            // words in one announcement

  hear: function(text) {
    if (text.startsWith('NPC NUM : ')) {
      speech.number = text.slice(10);
    } else if (text.startsWith('NPC TEXT: ') && speech.number !== null) {
      var words = text.slice(10);
      var who = speech.number + ' ' + words;
      speech.number = null;
      if (!speech.now.has(who)) {
        speech.now.add(who);
        if (!speech.before.has(who)) {
          speech.starting.push(words);
        }
      }
    }
  },

  frameEnd: function() {
    if (speech.starting.length > 0) {
      // Each of the first few words once, with how many say it; then how
      // many more people started.
      var counts = new Map();
      speech.starting.forEach(function(words) {
        counts.set(words, (counts.get(words) || 0) + 1);
      });
      var told = Array.from(counts).slice(0, speech.most);
      var said = told.map(function(entry) {
        return entry[1] > 1 ? entry[0] + ' (' + entry[1].toLocaleString('en') + ' people)' : entry[0];
      }).join('. ');
      var more = speech.starting.length - told.reduce(function(sum, entry) {
        return sum + entry[1];
      }, 0);
      if (more > 0) {
        said += '. And ' + more.toLocaleString('en') + ' more ' + (more === 1 ? 'person' : 'people') +
          ' talking.';
      }
      var region = document.getElementById('speech');
      // The same words again are a new announcement: a screen reader
      // speaks only a change.
      if (region.textContent === said) {
        said += '\u00a0';
      }
      region.textContent = said;
      speech.spoken += 1;
      speech.starting = [];
    }
    if (speech.now.size > 0 || speech.before.size > 0) {
      speech.before = speech.now;
      speech.now = new Set();
    }
  },
};

var lineDecoder = new TextDecoder();

// Module.gameOutput: a line of the game's standard output as the bytes it
// wrote, its "\n" with it (the web layer hands the game's lines here, and
// only the runtime's own messages to Module.print).
function gameOutput(bytes, withNewline) {
  gameLog.add(bytes, withNewline);
  var text = lineDecoder.decode(withNewline ? bytes.subarray(0, bytes.length - 1) : bytes);
  consoleView.add(text);
  speech.hear(text);
}

// Module.gameError: a line of the game's standard error, as gameOutput takes
// one: on the console and in the saved log, marked, never in the log of
// standard output.
function gameError(bytes, withNewline) {
  gameLog.addError(bytes, withNewline);
  var text = lineDecoder.decode(withNewline ? bytes.subarray(0, bytes.length - 1) : bytes);
  consoleView.add({ error: text });
}

// What the first frame does not need waits for it: the sounds (the game
// plays them once they are in and the browser lets it), the offline copy
// and the screen's wake lock (whose asking costs the browser some time).
function afterFirstFrame() {
  setTimeout(function() {
    fetchSounds();
    offline.start();
    wakeLock.take();
  }, 0);
}

function fetchSounds() {
  // A world opened from a pack or a folder brought its sounds with it.
  if (typeof packs !== 'undefined' && packs.world) {
    Module['soundsArrived']();
    return;
  }
  fetch('sounds.json').then(function(response) {
    return response.json();
  }).then(function(contents) {
    if (contents.files.length === 0) {
      return null;
    }
    return fetch('sounds.data').then(function(response) {
      return response.arrayBuffer();
    }).then(function(data) {
      contents.files.forEach(function(file) {
        Module['FS_createDataFile']('/', file.name,
          new Uint8Array(data, file.start, file.end - file.start), true, false, true);
      });
    });
  }).then(function() {
    Module['soundsArrived']();
  }, function(error) {
    window.console.warn('No sounds: ' + error);
  });
}

function gameEnded(status) {
  ostravel.state = 'ended';
  ostravel.exitStatus = status;
  document.getElementById('loading').hidden = true;
  document.getElementById('quit').disabled = true;
  document.getElementById('again').hidden = false;
  wakeLock.drop();
  // A game that ended before its first frame still leaves its offline copy.
  offline.start();
}

// The game's module compiles from here on, while the page's other scripts
// run, rather than once game.js has run (the page preloads its bytes).
var gameModule = fetch('game.wasm', { credentials: 'same-origin' }).then(function(response) {
  if (!response.ok) {
    throw new Error('game.wasm: ' + response.status);
  }
  return WebAssembly.compileStreaming(response.clone()).catch(function() {
    // A server that gives it another type than application/wasm.
    return response.arrayBuffer().then(function(bytes) {
      return WebAssembly.compile(bytes);
    });
  });
});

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
  instantiateWasm: function(imports, receive) {
    gameModule.then(function(module) {
      return WebAssembly.instantiate(module, imports).then(function(instance) {
        receive(instance, module);
      });
    }).catch(function(error) {
      Module.onAbort(String(error));
    });
    return {};
  },
  gameOutput: gameOutput,
  gameError: gameError,
  // The runtime's own messages ("SDL_Quit called (and ignored)" and the
  // like): never the game's, never on the page's console.
  print: function(text) {
    window.console.log('[runtime] ' + text);
  },
  printErr: function(text) {
    window.console.warn(text);
  },
  // No setStatus: the loading indicator keeps its one line, and the
  // runtime starts the game as soon as the world is in (with a setStatus it
  // would first show "Running..." and wait for the browser's next task).
  onRuntimeInitialized: function() {
    ostravel.state = 'running';
    document.getElementById('quit').disabled = false;
  },
  // Called by the web layer at the end of every frame.
  onFrame: function() {
    ostravel.frames += 1;
    speech.frameEnd();
    if (ostravel.firstFrameAt === null) {
      ostravel.firstFrameAt = performance.now();
      document.getElementById('loading').hidden = true;
      afterFirstFrame();
      document.dispatchEvent(new Event('ostravel-first-frame'));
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

document.getElementById('save-log').addEventListener('click', function() {
  this.blur();
  gameLog.save();
});
consoleView.attach();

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
