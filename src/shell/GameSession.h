#pragma once

#include <memory>

class Engine;
class Shell;

// The game's start and its end, as every main of the game runs them: the
// shell and the Engine with the program-wide `shell` and `engine`
// (shell/Input.h), the window, the pad and the sound; at the end, what the
// game says as it ends and its exit status. The frames between are the
// main's own (runGame, or one turn at a time: nextTurn).
class GameSession {
  public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Starts the game; false, with the unrecoverable error's lines written
    // and everything started undone, when its world cannot start.
    bool start();
    // Ends a started game: its status for the exit, 0 after "Exited cleanly",
    // or -1 after the unrecoverable error's lines when a new game (Ctrl+N)
    // could not start.
    int finish();

  private:
    // Destroyed in this order's reverse: the Engine registered SDL_Quit
    // with atexit, and its sprites must go while SDL is still up.
    std::unique_ptr<Shell> shellOwner;
    std::unique_ptr<Engine> owner;
};
