// The game's frame loop in the page (GameMain.cpp): the browser calls each
// turn of the loop as a task of its own, after the wait the turn asks for
// (the rest of the frame's 25 ms), until the game is over. A turn's end is
// the frame's: nothing of the game's stays on the stack between frames.

var LibraryGameFrames = {
  // Called by main once the game has started: the first frame is main's
  // own, as on the desktop; the others are the browser's tasks.
  web_game_frames__deps: ['$handleException'],
  web_game_frames: function() {
    // As few functions as can be each frame: a frame standing still should
    // cost the page little more than its timer. No turn is asked for after
    // the last (a throw, the game's end among them, asks for none), so the
    // runtime's own wrapper for callbacks, which checks for that, is not
    // needed; what a turn throws is handled as it handles it.
    var step = function() {
      var delay = _web_game_turn();
      if (delay >= 0) {
        setTimeout(turn, delay);
      }
    };
    var turn = function() {
      try {
        step();
      } catch (e) {
        handleException(e);
      }
    };
    step();
  },
};

mergeInto(LibraryManager.library, LibraryGameFrames);
