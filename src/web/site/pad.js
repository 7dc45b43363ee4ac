// The page's part of playing with a gamepad. The game itself reads the pad,
// through the browser's SDL, with the same button table as on the desktop;
// the page only marks itself while a pad is there (browsers show a pad only
// once one of its buttons was pressed, so a pad that shows is a pad in use),
// so that on-screen controls can step aside for it.
'use strict';

(function () {
  function padShown() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    for (const pad of pads) {
      if (pad && pad.connected !== false) {
        return true;
      }
    }
    return false;
  }

  // The touch controls step aside while a pad is used; a touch or their
  // toggle shows them again.
  function watch() {
    const inUse = padShown();
    const was = document.documentElement.classList.contains('pad-in-use');
    document.documentElement.classList.toggle('pad-in-use', inUse);
    if (inUse && !was && typeof touchControls !== 'undefined') {
      touchControls.hide();
    }
  }

  // Once the browser has shown a pad, every tenth frame too, within the
  // game's own: a task of its own would cost a page standing still more
  // than the look itself. Before that there is nothing to look for, and the
  // frame's end is left as it is.
  let watching = false;
  window.addEventListener('gamepadconnected', function() {
    watch();
    if (!watching) {
      watching = true;
      const onFrame = Module.onFrame;
      Module.onFrame = function() {
        onFrame();
        if (ostravel.frames % 10 === 0) {
          watch();
        }
      };
    }
  });
  window.addEventListener('gamepaddisconnected', watch);
})();
