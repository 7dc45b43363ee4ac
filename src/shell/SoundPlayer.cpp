/*
 * Plays effects and the looping theme through SDL_mixer. The constructor opens the device and
 * loads the sound files if they have arrived; if not, the first play() after their arrival loads
 * them. Events, restarts and the end of a frame all pass through play(), which starts a theme that
 * is due before it starts the effect. The flags muted, loaded and themeStarted carry the state
 * from one call to the next.
 */
#include "shell/SoundPlayer.h"

#include <cstdio>
#include <memory>

#include "common/Constants.h"
#include "common/ReadableFile.h"
#include "shell/AudioOutlet.h"
#include "world/SoundFile.h"
#include "world/WorldFiles.h"

namespace {

// The theme loops on a channel of its own; effects take any other.
constexpr int themeChannel = 0;

// Reads at most limit + 1 bytes of the world's file `name`: false with the
// reason when it cannot be read, or with "" for a file that is not there.
// A FIFO, device or socket is refused without waiting on it.
bool readWorldFile(const char* name, std::size_t limit, std::string& bytes, std::string& reason) {
    ReadableFile file(name);
    if (file.state() == ReadableFile::State::Missing) {
        reason = "";
        return false;
    }
    if (!file.readAll(bytes, limit)) {
        reason = file.reason();
        return false;
    }
    return true;
}

}  // namespace

SoundPlayer::SoundPlayer(bool muted) : muted(muted) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        complain(std::string("Playing without sound: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(soundfile::sampleRate, AUDIO_S16SYS, 1, chunkSamples) != 0) {
        complain(std::string("Playing without sound: ") + Mix_GetError());
        // The destructor does nothing while open is false, so the subsystem started above has to
        // be given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open = true;
    Mix_AllocateChannels(effectChannels + 1);
    // Keeps channel 0 out of the choice Mix_PlayChannel(-1) makes, so an effect can't take the
    // theme's place.
    Mix_ReserveChannels(1);
    if (audiooutlet::soundsArrived()) {
        loaded = true;
        loadSounds();
    }
    audiooutlet::opened();
    audiooutlet::showState(muted);
    if (!muted && audiooutlet::mayStart()) {
        startTheme();
    }
}

SoundPlayer::~SoundPlayer() {
    if (!open) {
        return;
    }
    Mix_HaltChannel(-1);
    // Chunks are freed between the halt and the close: nothing plays them any more, and the mixer
    // is still open. Left to the member's own destruction, they would be freed after
    // Mix_CloseAudio.
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SoundPlayer::loadSounds() {
    std::string firstProblem;
    int problems = 0;
    for (const std::string& name : worldfiles::sounds()) {
        std::string bytes;
        std::string reason;
        if (readWorldFile(name.c_str(), soundfile::maxFileSize, bytes, reason)) {
            reason = soundfile::problem(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        bytes.size());
            if (reason.empty()) {
                SDL_RWops* source =
                    SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
                // The 1 has the mixer close the source, even on failure. The chunk holds its own
                // converted samples, so bytes may go at the end of this pass.
                ChunkPtr chunk(source != nullptr ? Mix_LoadWAV_RW(source, 1) : nullptr);
                if (chunk) {
                    chunks.emplace_back(name, std::move(chunk));
                    continue;
                }
                reason = Mix_GetError();
            }
        }
        // A world without a sound plays without it and says nothing.
        if (!reason.empty() && problems++ == 0) {
            firstProblem = name + ": " + reason;
        }
    }
    // One problem is told in full; three give "Playing without 3 sounds (" with the first one's
    // name and reason.
    if (problems == 1) {
        complain("Playing without " + firstProblem);
    } else if (problems > 1) {
        complain("Playing without " + std::to_string(problems) + " sounds (" + firstProblem +
                 ", ...)");
    }
}

Mix_Chunk* SoundPlayer::chunkOf(const char* name) const {
    for (const auto& [known, chunk] : chunks) {
        // Compares the text, since known is a std::string; a sound that failed to load is simply
        // not found.
        if (known == name) {
            return chunk.get();
        }
    }
    return nullptr;
}

void SoundPlayer::startTheme() {
    // Set even when there is no theme to play, so play() doesn't search for it again every frame.
    themeStarted = true;
    if (Mix_Chunk* theme = chunkOf(game::themeSound)) {
        Mix_PlayChannel(themeChannel, theme, -1);
    }
}

void SoundPlayer::toggle() {
    muted = !muted;
    if (muted) {
        // Stops the effects as well as the theme, which begins again from its start when the sound
        // comes back.
        Mix_HaltChannel(-1);
        themeStarted = false;
    } else if (audiooutlet::mayStart()) {
        startTheme();
    }
    audiooutlet::showState(muted);
}

void SoundPlayer::hear(GameEvent event) {
    // The cue is asked for even while muted, so the runs of frames are still tracked.
    play(cues.cue(event));
}

void SoundPlayer::restarted() {
    play(SoundCues::restartCue());
}

void SoundPlayer::frameDone() {
    cues.frameDone();
    // Even without a sound this call loads late files and starts a due theme, so neither has to
    // wait for an event.
    play(nullptr);
}

void SoundPlayer::play(const char* sound) {
    if (!loaded && audiooutlet::soundsArrived()) {
        loaded = true;
        loadSounds();
        // A theme started before had nothing to play.
        themeStarted = false;
    }
    if (muted || !audiooutlet::mayStart()) {
        return;
    }
    if (!themeStarted) {
        startTheme();
    }
    if (sound == nullptr) {
        return;
    }
    if (Mix_Chunk* chunk = chunkOf(sound)) {
        // Takes a free unreserved channel; when all 15 are busy the effect is dropped.
        Mix_PlayChannel(-1, chunk, 0);
    }
}

void SoundPlayer::complain(const std::string& line) {
    if (said.empty()) {
        said = line;
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
