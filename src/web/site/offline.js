// The offline copy: a service worker (sw.js) keeps every file of this build
// so that the page loads and plays without the network after one visit, and
// the page tells the player when a newer build is ready.
'use strict';

var offline = {
  started: false,
  registration: null,
  reloading: false,

  // A newer build is installed and waits: offer to switch to it.
  offer: function(worker) {
    var notice = document.getElementById('update');
    notice.hidden = false;
    document.getElementById('update-reload').onclick = function() {
      offline.reloading = true;
      worker.postMessage('take over');
    };
  },

  watch: function(registration) {
    offline.registration = registration;
    // The worker takes the pages open when it becomes active, but not one
    // still loading then (a reload while the copy was being made): such a
    // page asks to be taken, so that what it loads later (the pack reader,
    // the sounds) comes from the copy too.
    navigator.serviceWorker.ready.then(function(ready) {
      if (!navigator.serviceWorker.controller && ready.active) {
        ready.active.postMessage({ loadingSince: performance.timeOrigin });
      }
    });
    if (registration.waiting && navigator.serviceWorker.controller) {
      offline.offer(registration.waiting);
    }
    registration.addEventListener('updatefound', function() {
      var worker = registration.installing;
      worker.addEventListener('statechange', function() {
        if (worker.state === 'installed' && navigator.serviceWorker.controller) {
          offline.offer(worker);
        }
      });
    });
  },

  // Looks for a newer build on the server; the browser also looks at every
  // load of the page.
  checkForUpdate: function() {
    return offline.registration ? offline.registration.update().catch(function() {}) :
      Promise.resolve();
  },

  start: function() {
    if (offline.started) {
      return;
    }
    offline.started = true;
    if (!('serviceWorker' in navigator) || !window.isSecureContext) {
      return;
    }
    navigator.serviceWorker.addEventListener('controllerchange', function() {
      if (offline.reloading) {
        location.reload();
      }
    });
    navigator.serviceWorker.register('sw.js').then(offline.watch, function(error) {
      window.console.warn('No offline copy: ' + error);
    });
    // A page left open looks again when it comes back, and twice an hour.
    document.addEventListener('visibilitychange', function() {
      if (!document.hidden) {
        offline.checkForUpdate();
      }
    });
    setInterval(offline.checkForUpdate, 30 * 60 * 1000);
  },
};

// Registered once the page has loaded and drawn its first frame (page.js
// and editor.js tell it), so that copying the build for later, the editor
// with it, never slows the start of the game.
(function() {
  var loaded = false;
  var drawn = false;
  var startWhenBoth = function() {
    if (loaded && drawn) {
      offline.start();
    }
  };
  window.addEventListener('load', function() {
    loaded = true;
    startWhenBoth();
  });
  document.addEventListener('ostravel-first-frame', function() {
    drawn = true;
    startWhenBoth();
  }, { once: true });
})();
