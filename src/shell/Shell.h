#pragma once

#include <memory>

#include "engine/GameEvents.h"
#include "shell/Gamepad.h"
#include "shell/LaunchOptions.h"
#include "shell/SoundPlayer.h"
#include "shell/StatusBand.h"

class Engine;

// What the shell keeps from one frame to the next: the launch options, the
// pad's held state and the sound with its cues. main owns the one Shell and
// keeps it in the program-wide `shell`, beside `engine` (shell/Input.h);
// the Engine tells it the game's events, which it passes to the sound, and
// the frame loop and handleEvents tell it what the shell itself does.
class Shell final : public GameEventListener {
  public:
    Shell(const LaunchOptions& options, const PadLayout& layout);

    // After the video, as SDL_mixer wants; the game plays on silently when
    // there is no sound.
    void openSound();

    void hear(GameEvent event) override;
    // M: all sound off, or on again.
    void toggleSound();
    // R: the game starts afresh after this frame.
    void restarted();
    // A frame has been updated, drawn and shown.
    void frameDone();

    // The player's mode: the band under the play field, drawn last in the
    // frame when it is shown; Ctrl+N asks for a new game, which the frame
    // loop starts once the frame is over.
    void heardWords(const std::string& words) override;
    void drawBand(const Engine& game);
    bool newGameAllowed() const;
    void askNewGame() { newGameAsked = true; }
    // Whether a new game was asked for; asking again needs a new Ctrl+N.
    bool takeNewGame();
    // The new game starts: the band and the sound as at a first start.
    void newGame();

    const LaunchOptions options;
    Gamepad pad;
    // Null until openSound; silent when it could not open.
    std::unique_ptr<SoundPlayer> sound;
    StatusBand band;

  private:
    // The sound, while it is open: only then is it told anything.
    SoundPlayer* heard() const;

    bool newGameAsked = false;
};
