// Fits the page to the screen it is on: the canvas as large as the viewport
// allows, its aspect kept, with the console beside it (or below it where the
// width is too small) and the touch controls beside or under it; fullscreen;
// and a screen that stays awake while the game runs. Only the canvas's CSS
// box is scaled: the game still draws 1024 x 768.
'use strict';

var layout = {
  gap: 12,           // between the canvas, the controls and the console (page.css)
  margin: 8,         // the body's padding (page.css)
  consoleMinWidth: 300,
  consoleMinLines: 6,
  lineHeight: 13 * 1.35,
  mode: null,        // 'beside', 'below' or 'portrait'
  scale: 1,

  fullscreenElement: function() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  },

  // The d-pad and the buttons, as laid out now: [width, height] of each.
  controlSizes: function() {
    if (!touchControls.shown) {
      return null;
    }
    return ['dpad', 'actions'].map(function(id) {
      var element = document.getElementById(id);
      return [element.offsetWidth, element.offsetHeight];
    });
  },

  fit: function() {
    var body = document.body;
    var play = document.getElementById('play');
    var consoleBox = document.getElementById('console');
    var full = layout.fullscreenElement() === play;
    var width = full ? play.clientWidth : document.documentElement.clientWidth;
    var height = full ? play.clientHeight : window.innerHeight;
    var portrait = width < height;
    // The controls take their shape from the layout: set it first.
    body.dataset.layout = portrait ? 'portrait' : 'beside';
    var controls = layout.controlSizes();
    var gap = layout.gap;
    var margin = layout.margin;
    var lines = function(count) {
      return document.querySelector('#console-panel h2').offsetHeight + 10 +
        count * layout.lineHeight;
    };
    var scale;
    var mode;
    if (full) {
      mode = portrait ? 'portrait' : 'beside';
      if (portrait) {
        var under = controls ? Math.max(controls[0][1], controls[1][1]) + gap : 0;
        scale = Math.min((width - 2 * margin) / 1024, (height - 2 * margin - under) / 768);
      } else {
        var beside = controls ? controls[0][0] + controls[1][0] + 2 * gap : 0;
        scale = Math.min((width - 2 * margin - beside) / 1024, (height - 2 * margin) / 768);
      }
    } else {
      var top = document.querySelector('header').offsetHeight;
      var tall = height - top - margin;
      if (portrait) {
        mode = 'portrait';
        var below = (controls ? Math.max(controls[0][1], controls[1][1]) + gap : 0) +
          (consoleBox.hidden ? lines(0) : lines(layout.consoleMinLines)) + gap;
        scale = Math.min((width - 2 * margin) / 1024, (tall - below) / 768);
      } else {
        var side = controls ? controls[0][0] + controls[1][0] + 2 * gap : 0;
        var besideScale = Math.min(
          (width - 2 * margin - side - gap - layout.consoleMinWidth) / 1024, tall / 768);
        var belowScale = Math.min((width - 2 * margin - side) / 1024, tall / 768);
        mode = besideScale >= 0.8 * belowScale ? 'beside' : 'below';
        scale = mode === 'beside' ? besideScale : belowScale;
      }
    }
    scale = Math.max(scale, 0.1);
    body.dataset.layout = mode;
    layout.mode = mode;
    layout.scale = scale;
    var style = document.documentElement.style;
    style.setProperty('--canvas-width', (1024 * scale) + 'px');
    style.setProperty('--canvas-height', (768 * scale) + 'px');
    // The console: as tall as the canvas beside it; below, what is left of
    // the screen, and never fewer than a few lines.
    var consoleHeight;
    if (mode === 'beside') {
      consoleHeight = 768 * scale - lines(0) + 10;
    } else if (mode === 'portrait' && !full) {
      var controlsHeight = controls ? Math.max(controls[0][1], controls[1][1]) + gap : 0;
      var used = document.querySelector('header').offsetHeight + 768 * scale + controlsHeight +
        gap + lines(0);
      consoleHeight = Math.max(height - used - margin, layout.consoleMinLines * layout.lineHeight + 10);
    } else {
      consoleHeight = 12 * layout.lineHeight + 10;
    }
    style.setProperty('--console-height', consoleHeight + 'px');
    // Crisp pixels where each is a whole number of device pixels, smoothed
    // otherwise.
    var device = scale * window.devicePixelRatio;
    document.getElementById('canvas').classList.toggle(
      'crisp', device >= 1 && Math.abs(device - Math.round(device)) < 1e-3);
  },

  // Re-fits on every change of size, rotation or pixel ratio.
  watch: function() {
    window.addEventListener('resize', layout.fit);
    window.addEventListener('orientationchange', layout.fit);
    var watchRatio = function() {
      var query = matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)');
      query.addEventListener('change', function changed() {
        query.removeEventListener('change', changed);
        layout.fit();
        watchRatio();
      });
    };
    watchRatio();
    new ResizeObserver(layout.fit).observe(document.querySelector('header'));
    // Fullscreen reaches its final size after it is reported entered.
    var play = document.getElementById('play');
    new ResizeObserver(function() {
      if (layout.fullscreenElement() === play) {
        layout.fit();
      }
    }).observe(play);
    touchControls.onToggle = layout.fit;
    document.getElementById('console-toggle').addEventListener('click', function() {
      var consoleBox = document.getElementById('console');
      consoleBox.hidden = !consoleBox.hidden;
      this.setAttribute('aria-expanded', String(!consoleBox.hidden));
      layout.fit();
    });
    layout.fit();
  },
};

// Fullscreen: the canvas and the touch controls together. Escape leaves it
// and nothing else: while fullscreen, and for a moment after, the page keeps
// Escape from the game, so leaving fullscreen never quits. Outside
// fullscreen Escape quits as always.
var fullscreen = {
  leftAt: -Infinity,
  graceMs: 500,

  supported: function() {
    return !!(document.fullscreenEnabled || document.webkitFullscreenEnabled);
  },

  active: function() {
    return layout.fullscreenElement() !== null;
  },

  enter: function() {
    var play = document.getElementById('play');
    var request = play.requestFullscreen || play.webkitRequestFullscreen;
    var result = request.call(play);
    if (result && result.catch) {
      result.catch(function() {});
    }
  },

  leave: function() {
    var exit = document.exitFullscreen || document.webkitExitFullscreen;
    var result = exit.call(document);
    if (result && result.catch) {
      result.catch(function() {});
    }
  },

  attach: function() {
    var button = document.getElementById('fullscreen');
    button.hidden = !fullscreen.supported();
    button.addEventListener('click', function() {
      if (fullscreen.active()) {
        fullscreen.leave();
      } else {
        fullscreen.enter();
      }
    });
    document.getElementById('fullscreen-leave').addEventListener('click', function() {
      this.blur();
      fullscreen.leave();
    });
    var changed = function() {
      if (!fullscreen.active()) {
        fullscreen.leftAt = performance.now();
      }
      button.textContent = fullscreen.active() ? 'Leave fullscreen' : 'Fullscreen';
      layout.fit();
    };
    document.addEventListener('fullscreenchange', changed);
    document.addEventListener('webkitfullscreenchange', changed);
    ['keydown', 'keyup'].forEach(function(type) {
      window.addEventListener(type, function(event) {
        if (event.key !== 'Escape' ||
            (!fullscreen.active() && performance.now() - fullscreen.leftAt > fullscreen.graceMs)) {
          return;
        }
        event.preventDefault();
        event.stopImmediatePropagation();
        if (type === 'keydown' && fullscreen.active()) {
          fullscreen.leave();
        }
      }, true);
    });
  },
};

// The screen stays awake while the game runs; browsers drop the lock when
// the page is hidden, so it is taken again when the page shows.
var wakeLock = {
  lock: null,

  take: function() {
    if (!('wakeLock' in navigator) || wakeLock.lock || document.hidden ||
        ostravel.state !== 'running') {
      return;
    }
    navigator.wakeLock.request('screen').then(function(lock) {
      wakeLock.lock = lock;
      lock.addEventListener('release', function() {
        wakeLock.lock = null;
      });
      if (ostravel.state !== 'running') {
        wakeLock.drop();
      }
    }, function() {});
  },

  drop: function() {
    if (wakeLock.lock) {
      wakeLock.lock.release().catch(function() {});
      wakeLock.lock = null;
    }
  },

  attach: function() {
    document.addEventListener('visibilitychange', wakeLock.take);
  },
};

layout.watch();
fullscreen.attach();
wakeLock.attach();
