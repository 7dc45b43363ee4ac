#pragma once

#include <memory>
#include <string>
#include <vector>

#include "SDL.h"
#include "SDL_mixer.h"
#include "engine/GameEvents.h"
#include "shell/SoundCues.h"

// The game's sound: opens SDL_mixer after the video, loads the world's
// sound files from the working directory, starts the effect of each event of
// the game and of the shell, and loops the theme. M turns all of it off and
// on again. Its owner tells it only while it is open.
//
// Sound never stands in the game's way: with no audio device, a mixer that
// fails to open, or a sound file missing or damaged, the game plays on with
// that much less sound and writes at most one line, on stderr. Every mixer
// call is made on the main thread; the mixer mixes on SDL's audio thread.
class SoundPlayer : public GameEventListener {
  public:
    // Samples per mixing buffer: 23 ms at 22,050 Hz, under one frame, so an
    // effect starts within a frame of its event.
    static constexpr int chunkSamples = 512;
    // Mixer channels for effects, beside the theme's own.
    static constexpr int effectChannels = 15;

    // Opens the sound, starting silent when `muted`.
    explicit SoundPlayer(bool muted);
    ~SoundPlayer() override;

    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    void hear(GameEvent event) override;
    // M.
    void toggle();
    // R: the game starts afresh after this frame.
    void restarted();
    // A frame has been updated, drawn and shown.
    void frameDone();

    bool isOpen() const { return open; }
    bool isMuted() const { return muted; }
    // The one line this player wrote on stderr, or "".
    const std::string& complaint() const { return said; }

  private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

    void loadSounds();
    Mix_Chunk* chunkOf(const char* name) const;
    void startTheme();
    // Starts the sound file's effect, if any, and the theme if it is due;
    // nothing while muted or before the sound may be heard.
    void play(const char* sound);
    void complain(const std::string& line);

    bool open = false;
    bool muted;
    // The theme starts with the sound, or at the first event the sound may
    // be heard in (in the page, once the player has acted).
    bool themeStarted = false;
    // The sound files are read once they are there (in the page, after the
    // first frame); until then every cue passes in silence.
    bool loaded = false;
    SoundCues cues;
    std::vector<std::pair<std::string, ChunkPtr>> chunks;
    std::string said;
};
