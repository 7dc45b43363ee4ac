// The player's mode in the page: the "Status in the game" control and the
// "New game" button. With the status on, the game draws the band under its
// play field: what the last person said, health and the inventory, and what
// to do when the player is dead (the game reads Module.statusInGame every
// frame). It is on by default where the console is out of view (a phone,
// fullscreen, the console folded away) and the player's own choice holds
// once he presses the control. New game does what Ctrl+N does on the
// desktop (the browser keeps Ctrl+N for itself): the game as at a first
// start. Loaded after page.js, before the game.
'use strict';

var statusInGame = {
  choice: null,  // true or false once the player chose; null: by default

  // Where the console is out of view.
  byDefault: function() {
    var phone = matchMedia('(pointer: coarse)').matches &&
      Math.min(screen.width, screen.height) <= 600;
    var full = !!(document.fullscreenElement || document.webkitFullscreenElement);
    return phone || full || document.getElementById('console').hidden;
  },

  update: function() {
    var on = statusInGame.choice === null ? statusInGame.byDefault() : statusInGame.choice;
    Module.statusInGame = on;
    var button = document.getElementById('status-in-game');
    button.setAttribute('aria-pressed', String(on));
  },

  // Ctrl+N, pressed for the player.
  newGame: function() {
    if (ostravel.state !== 'running') {
      return;
    }
    var control = { key: 'Control', code: 'ControlLeft', keyCode: 17, which: 17, bubbles: true };
    var n = { key: 'n', code: 'KeyN', keyCode: 78, which: 78, ctrlKey: true, bubbles: true };
    document.dispatchEvent(new KeyboardEvent('keydown', control));
    document.dispatchEvent(new KeyboardEvent('keydown', n));
    document.dispatchEvent(new KeyboardEvent('keyup', n));
    document.dispatchEvent(new KeyboardEvent('keyup', { ...control, ctrlKey: false }));
  },

  button: function(id, text, where, before) {
    var button = document.createElement('button');
    button.type = 'button';
    button.id = id;
    button.textContent = text;
    where.insertBefore(button, before);
    return button;
  },

  attach: function() {
    var buttons = document.querySelector('header .buttons');
    var status = statusInGame.button('status-in-game', 'Status', buttons,
                                     document.getElementById('touch-toggle'));
    // On a narrow screen "Status" alone, so that the header keeps its rows.
    var more = document.createElement('span');
    more.className = 'wide';
    more.textContent = ' in the game';
    status.appendChild(more);
    status.setAttribute('aria-label', 'Status in the game');
    status.title = "What people say, your health and your inventory under the play field";
    status.addEventListener('click', function() {
      statusInGame.choice = !Module.statusInGame;
      statusInGame.update();
    });
    var fresh = statusInGame.button('new-game', 'New game', buttons, status);
    fresh.title = 'The world afresh, as when the page opened';
    // In fullscreen the header is out of view: the same button over the game.
    var overGame = statusInGame.button('new-game-full', 'New game', document.getElementById('play'),
                                       null);
    [fresh, overGame].forEach(function(button) {
      button.addEventListener('click', function() {
        button.blur();
        statusInGame.newGame();
      });
    });
    ['fullscreenchange', 'webkitfullscreenchange', 'resize'].forEach(function(type) {
      window.addEventListener(type, statusInGame.update);
    });
    document.addEventListener('fullscreenchange', statusInGame.update);
    // After the console has folded or unfolded (layout.js).
    document.getElementById('console-toggle').addEventListener('click', function() {
      setTimeout(statusInGame.update, 0);
    });
    statusInGame.update();
  },
};

statusInGame.attach();
