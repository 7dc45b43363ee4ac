// The touch controls: a d-pad and the command buttons, which press the
// game's own keys. Every press is a key-down and a key-up on the document,
// exactly where the keyboard's arrive, so the game sees nothing new: a tap is
// one command, a held button acts once, a held direction walks.
'use strict';

// The keys the page presses for the game: the DOM's key, code and keyCode
// (emscripten's SDL reads the keyCode).
var gameKeys = {
  ArrowUp: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  ArrowDown: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  ArrowLeft: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  ArrowRight: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
  Space: { key: ' ', code: 'Space', keyCode: 32 },
  E: { key: 'e', code: 'KeyE', keyCode: 69 },
  H: { key: 'h', code: 'KeyH', keyCode: 72 },
  I: { key: 'i', code: 'KeyI', keyCode: 73 },
  K: { key: 'k', code: 'KeyK', keyCode: 75 },
  R: { key: 'r', code: 'KeyR', keyCode: 82 },
  W: { key: 'w', code: 'KeyW', keyCode: 87 },
};

// Keys held by the page's controls (touch, and whatever else presses keys
// for the player), each down once however many hold it, so that nothing is
// ever left held: releaseAll() lets go of everything.
var pageKeys = {
  holders: {},  // key name -> number of holders

  send: function(type, name) {
    var key = gameKeys[name];
    var event = new KeyboardEvent(type, {
      key: key.key, code: key.code, keyCode: key.keyCode, which: key.keyCode,
      bubbles: true, cancelable: true,
    });
    document.dispatchEvent(event);
  },

  down: function(name) {
    pageKeys.holders[name] = (pageKeys.holders[name] || 0) + 1;
    if (pageKeys.holders[name] === 1) {
      pageKeys.send('keydown', name);
    }
  },

  up: function(name) {
    if (!pageKeys.holders[name]) {
      return;
    }
    pageKeys.holders[name] -= 1;
    if (pageKeys.holders[name] === 0) {
      delete pageKeys.holders[name];
      pageKeys.send('keyup', name);
    }
  },

  releaseAll: function() {
    Object.keys(pageKeys.holders).forEach(function(name) {
      pageKeys.holders[name] = 1;
      pageKeys.up(name);
    });
  },
};

// Restart throws the game away, so from touch (and from a pad) it needs a
// long press: R goes down only once the press has lasted RestartGuard.holdMs,
// and up when the press ends. A shorter press does nothing. One guard serves
// every source: begin(source) and end(source) for each.
var restartGuard = {
  holdMs: @restartHoldMilliseconds@,  // the game's restart hold, written in by tools/web.sh
  sources: {},  // source -> 'arming' | 'fired'
  timer: null,
  onChange: null,  // function(state): 'idle', 'arming' or 'fired', for the page

  state: function() {
    var states = Object.keys(restartGuard.sources).map(function(source) {
      return restartGuard.sources[source];
    });
    if (states.indexOf('fired') >= 0) {
      return 'fired';
    }
    return states.length ? 'arming' : 'idle';
  },

  changed: function() {
    if (restartGuard.onChange) {
      restartGuard.onChange(restartGuard.state());
    }
  },

  begin: function(source) {
    if (restartGuard.sources[source]) {
      return;
    }
    restartGuard.sources[source] = 'arming';
    if (!restartGuard.timer && restartGuard.state() === 'arming') {
      restartGuard.timer = setTimeout(function() {
        restartGuard.timer = null;
        Object.keys(restartGuard.sources).forEach(function(held) {
          restartGuard.sources[held] = 'fired';
        });
        pageKeys.down('R');
        restartGuard.changed();
      }, restartGuard.holdMs);
    }
    restartGuard.changed();
  },

  end: function(source) {
    var was = restartGuard.sources[source];
    if (!was) {
      return;
    }
    delete restartGuard.sources[source];
    if (was === 'fired') {
      pageKeys.up('R');
    }
    if (Object.keys(restartGuard.sources).length === 0 && restartGuard.timer) {
      clearTimeout(restartGuard.timer);
      restartGuard.timer = null;
    }
    restartGuard.changed();
  },

  endAll: function() {
    Object.keys(restartGuard.sources).forEach(restartGuard.end);
  },
};

// The on-screen controls: shown at the first touch of the page and by the
// Touch controls button; show() and hide() for whatever else decides (a pad
// in use hides them).
var touchControls = {
  shown: false,
  onToggle: null,  // function(shown), for the layout
  dpadPointer: null,
  direction: null,  // the d-pad's arrow key name, or null
  buttonPointers: {},  // pointerId -> the key name a command button holds

  show: function() {
    touchControls.setShown(true);
  },

  hide: function() {
    touchControls.setShown(false);
  },

  setShown: function(shown) {
    if (shown === touchControls.shown) {
      return;
    }
    if (!shown) {
      touchControls.releaseAll();
    }
    touchControls.shown = shown;
    document.getElementById('dpad').hidden = !shown;
    document.getElementById('actions').hidden = !shown;
    document.getElementById('touch-toggle').setAttribute('aria-pressed', String(shown));
    if (touchControls.onToggle) {
      touchControls.onToggle(shown);
    }
  },

  // The d-pad's direction for a point: the arrow of the quarter around the
  // centre it is in, or, near the centre, the direction it had.
  directionAt: function(x, y) {
    var pad = document.getElementById('dpad').getBoundingClientRect();
    var dx = x - (pad.left + pad.width / 2);
    var dy = y - (pad.top + pad.height / 2);
    if (Math.hypot(dx, dy) < pad.width * 0.12) {
      return touchControls.direction;
    }
    if (Math.abs(dx) > Math.abs(dy)) {
      return dx > 0 ? 'ArrowRight' : 'ArrowLeft';
    }
    return dy > 0 ? 'ArrowDown' : 'ArrowUp';
  },

  steer: function(direction) {
    if (direction === touchControls.direction) {
      return;
    }
    if (touchControls.direction) {
      pageKeys.up(touchControls.direction);
    }
    touchControls.direction = direction;
    if (direction) {
      pageKeys.down(direction);
    }
    var names = { ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right' };
    document.querySelectorAll('#dpad .arrow').forEach(function(arrow) {
      arrow.classList.toggle('pressed', !!direction && arrow.classList.contains(names[direction]));
    });
  },

  releaseDpad: function() {
    touchControls.dpadPointer = null;
    touchControls.steer(null);
  },

  releaseButton: function(pointerId) {
    var name = touchControls.buttonPointers[pointerId];
    if (!name) {
      return;
    }
    delete touchControls.buttonPointers[pointerId];
    var button = document.querySelector('#actions [data-key="' + name + '"]');
    button.classList.remove('pressed');
    if (name === 'R') {
      restartGuard.end('touch');
    } else {
      pageKeys.up(name);
    }
  },

  releaseAll: function() {
    touchControls.releaseDpad();
    Object.keys(touchControls.buttonPointers).forEach(touchControls.releaseButton);
  },

  attach: function() {
    var dpad = document.getElementById('dpad');
    var actions = document.getElementById('actions');
    [dpad, actions].forEach(function(element) {
      // No menu, selection or drag from a long press.
      ['contextmenu', 'selectstart', 'dragstart'].forEach(function(type) {
        element.addEventListener(type, function(event) {
          event.preventDefault();
        });
      });
    });

    dpad.addEventListener('pointerdown', function(event) {
      // No focus, no mouse events after it, no scrolling or zooming.
      event.preventDefault();
      if (touchControls.dpadPointer !== null) {
        return;
      }
      touchControls.dpadPointer = event.pointerId;
      dpad.setPointerCapture(event.pointerId);
      touchControls.steer(touchControls.directionAt(event.clientX, event.clientY));
    });
    dpad.addEventListener('pointermove', function(event) {
      if (event.pointerId === touchControls.dpadPointer) {
        touchControls.steer(touchControls.directionAt(event.clientX, event.clientY));
      }
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(type) {
      dpad.addEventListener(type, function(event) {
        if (event.pointerId === touchControls.dpadPointer) {
          touchControls.releaseDpad();
        }
      });
    });

    actions.addEventListener('pointerdown', function(event) {
      event.preventDefault();
      var button = event.target.closest('[data-key]');
      if (!button || touchControls.buttonPointers[event.pointerId]) {
        return;
      }
      var name = button.dataset.key;
      touchControls.buttonPointers[event.pointerId] = name;
      button.setPointerCapture(event.pointerId);
      button.classList.add('pressed');
      if (name === 'R') {
        restartGuard.begin('touch');
      } else {
        pageKeys.down(name);
      }
    });
    ['pointerup', 'pointercancel', 'lostpointercapture'].forEach(function(type) {
      actions.addEventListener(type, function(event) {
        touchControls.releaseButton(event.pointerId);
      });
    });

    var restart = actions.querySelector('[data-key="R"]');
    restart.style.setProperty('--hold-time', restartGuard.holdMs + 'ms');
    restartGuard.onChange = function(state) {
      restart.classList.toggle('arming', state === 'arming' || state === 'fired');
    };

    // A lost window or a hidden page lets go of everything held.
    window.addEventListener('blur', function() {
      touchControls.releaseAll();
      restartGuard.endAll();
      pageKeys.releaseAll();
    });
    document.addEventListener('visibilitychange', function() {
      if (document.hidden) {
        touchControls.releaseAll();
        restartGuard.endAll();
        pageKeys.releaseAll();
      }
    });

    // The first touch anywhere brings the controls.
    window.addEventListener('pointerdown', function(event) {
      if (event.pointerType === 'touch' && !touchControls.touched &&
          event.target.id !== 'touch-toggle') {
        touchControls.touched = true;
        touchControls.show();
      }
    }, true);
    document.getElementById('touch-toggle').addEventListener('click', function() {
      touchControls.setShown(!touchControls.shown);
    });
  },
};

touchControls.attach();
