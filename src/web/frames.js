// The game's frame loop in the page (GameMain.cpp): the browser calls each
// turn of the loop as a task of its own, after the wait the turn asks for
// (the rest of the frame's 25 ms), until the game is over. A turn's end is
// the frame's: nothing of the game's stays on the stack between frames.

var LibraryGameFrames = {
  // Called by main once the game has started: the first frame is main's
  // own, as on the desktop; the others are the browser's tasks.
  web_game_frames__deps: ['$callUserCallback'],
  web_game_frames: function() {
    // The same two functions every frame: a frame standing still makes
    // nothing for the collector.
    var step = function() {
      var delay = _web_game_turn();
      if (delay >= 0) {
        setTimeout(turn, delay);
      }
    };
    var turn = function() {
      callUserCallback(step);
    };
    step();
  },
};

mergeInto(LibraryManager.library, LibraryGameFrames);
