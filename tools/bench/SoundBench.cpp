// What the sound costs: the mixer's work on SDL's audio thread per 25 ms of
// sound with eight effects playing at once (and with none, for scale), and
// the main thread's frame with the sound listening beside a silent one.
//
//   ostravel_sound_bench
//
// The mixer writes through SDL's disk driver into /dev/null with no pause
// between buffers, so its thread mixes as fast as it can while the main
// thread sleeps: the process's CPU time over that span is the mixing's, and
// the samples mixed (counted by a post-mix hook) say how much sound it made.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <unistd.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "SDL.h"
#include "SDL_mixer.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "engine/GameEvents.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "shell/Shell.h"
#include "shell/SoundPlayer.h"
#include "world/SoundFile.h"

namespace {

std::atomic<long long> samplesMixed{0};

void countMixed(void*, Uint8*, int bytes) {
    samplesMixed += bytes / 2;
}

double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// The mixer's CPU time per 25 ms of sound with `effects` effects looping.
void mixing(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(soundfile::sampleRate, AUDIO_S16SYS, 1, SoundPlayer::chunkSamples) != 0) {
        state.SkipWithError("no mixer");
        return;
    }
    Mix_AllocateChannels(16);
    const char* names[] = {game::shotSound,       game::shotHitSound, game::badGuyDiesSound,
                           game::playerHurtSound, game::pickUpSound,  game::medkitSound,
                           game::newAreaSound,    game::reviveSound};
    std::vector<Mix_Chunk*> chunks;
    for (int i = 0; i < state.range(0); ++i) {
        const std::string path = std::string(OSTRAVEL_DATA_DIR) + "/" + names[i];
        chunks.push_back(Mix_LoadWAV(path.c_str()));
        if (chunks.back() == nullptr) {
            state.SkipWithError(Mix_GetError());
            return;
        }
        Mix_PlayChannel(i, chunks.back(), -1);
    }
    Mix_SetPostMix(countMixed, nullptr);
    double cpu = 0.0;
    long long mixed = 0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        const long long mixedBefore = samplesMixed;
        usleep(200000);
        cpu += processCpuSeconds() - cpuBefore;
        mixed += samplesMixed - mixedBefore;
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_Quit();
    const double soundSeconds = static_cast<double>(mixed) / soundfile::sampleRate;
    state.counters["mix_ms_per_25ms"] = soundSeconds > 0 ? cpu * 1000.0 * 0.025 / soundSeconds : -1;
    state.counters["sound_s_per_s"] = soundSeconds / (state.iterations() * 0.2);
}

// One frame of the shipped world's first area, the sound listening (and
// told the frame's events) or not there at all.
void frame(benchmark::State& state) {
    const bool withSound = state.range(0) != 0;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "23", 1);
    if (chdir(OSTRAVEL_DATA_DIR) != 0) {
        state.SkipWithError("no data directory");
        return;
    }
    Shell listening(LaunchOptions{}, PadLayout::xpad());
    auto game = std::make_unique<Engine>(game::screenWidth, game::screenHeight, false,
                                         RandomDraws(), withSound ? &listening : nullptr);
    engine = game.get();
    if (withSound) {
        listening.openSound();
        shell = &listening;
    }
    bool restart = false;
    bool quit = false;
    for (auto _ : state) {
        playFrame(&restart, &quit);
        if (withSound) {
            listening.hear(GameEvent::Talked);  // a frame of talk: one cue, then none
        }
    }
    shell = nullptr;
    listening.sound.reset();
    engine = nullptr;
    game.reset();
    SDL_Quit();
}

}  // namespace

BENCHMARK(mixing)->Arg(0)->Arg(8)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
int main(int argc, char** argv) {
    // The report goes to stderr; stdout is the game's and goes nowhere.
    std::fflush(stdout);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("freopen");
    }
    return runBenchmarksReportingOnStderr(argc, argv);
}
