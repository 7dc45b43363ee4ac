// What the editor's proof costs, and a frame of the editor while a paint
// stroke goes on (the paint, the proof's share of the frame, the drawing),
// on the shipped world and on one at the limits: every count 10000, every
// person's word 254 characters. The frame gives the proof what run() gives
// it; the counters say how long the slowest frame and slice took and how
// many frames a stroke's last verdict waited for.
// Run by hand: build/tools/bench/ostravel_editor_bench

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "EditorApp.h"
#include "EditorView.h"
#include "WorldProof.h"
#include "WorldValidator.h"
#include "common/Constants.h"
#include "world/LevelFiles.h"
#include "world/LevelReader.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// 0: the shipped world; 1: the shipped world at the limits.
WorldPlan benchWorld(benchmark::State& state) {
    WorldPlan world = levelfiles::readWorld(OSTRAVEL_DATA_DIR);
    if (state.range(0) == 1) {
        for (AreaPlan& area : world.areas) {
            area.counts.badGuys = game::maxAreaCount;
            area.counts.npcs = game::maxAreaCount;
            area.counts.itemSlots = game::maxAreaCount;
            area.npc.text = std::string(npcTextLength, 'w');
        }
    }
    state.SetLabel(state.range(0) == 1 ? "at the limits" : "shipped");
    return world;
}

void BM_WholeProof(benchmark::State& state) {
    const WorldPlan world = benchWorld(state);
    const SpriteSizes sizes = SpriteSizes::fromDirectory(OSTRAVEL_DATA_DIR);
    for (auto _ : state) {
        const WorldVerdict verdict = WorldValidator::check(world, sizes);
        benchmark::DoNotOptimize(verdict.problems.data());
    }
}
BENCHMARK(BM_WholeProof)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One whole proof a slice of 512 positions at a time, as the editor's frame
// runs it.
void BM_ProofInSlices(benchmark::State& state) {
    const WorldPlan world = benchWorld(state);
    const SpriteSizes sizes = SpriteSizes::fromDirectory(OSTRAVEL_DATA_DIR);
    double slowest = 0;
    double lastSlices = 0;
    int slices = 0;
    for (auto _ : state) {
        WorldProof proof(world, sizes);
        slices = 0;
        bool done = false;
        while (!done) {
            const Clock::time_point start = Clock::now();
            done = proof.advance(512);
            const double took = millisecondsSince(start);
            slowest = std::max(slowest, took);
            lastSlices += done ? took : 0;
            ++slices;
        }
    }
    state.counters["slices"] = slices;
    state.counters["slowest_slice_ms"] = slowest;
    // The last slice also writes the verdict's lines and marks.
    state.counters["last_slice_ms"] =
        state.iterations() > 0 ? lastSlices / static_cast<double>(state.iterations()) : 0;
}
BENCHMARK(BM_ProofInSlices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void push(Uint8 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
        event.motion.state = SDL_BUTTON(button);
    } else {
        event.button.button = button;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&event);
}

void pushUndo() {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_z;
    event.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&event);
}

// Frames of a stroke of walls across area (0,0), one cell further each
// frame, taken back by Ctrl+Z after 144 cells; each frame as run() gives it.
void BM_StrokeFrame(benchmark::State& state) {
    const WorldPlan world = benchWorld(state);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    char folder[] = "/tmp/ostravel-editor-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string error;
    if (!levelfiles::writeWorld(folder, world, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::fflush(stdout);
    {
        EditorApp app(folder, OSTRAVEL_DATA_DIR, OSTRAVEL_EDITOR_FONT);
        while (!app.proven()) {
            app.frame(EditorApp::frameProofBudget);
        }
        // Tile 1, a wall, from the palette.
        push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1 * EditorView::paletteCell + 5,
             EditorView::paletteY + 5);
        push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1 * EditorView::paletteCell + 5,
             EditorView::paletteY + 5);
        app.frame(EditorApp::frameProofBudget);
        int step = 0;
        int strokes = 0;
        int checking = 0;
        int frames = 0;
        double slowest = 0;
        for (auto _ : state) {
            const int k = step % 144;
            const int x = (2 + k % 16) * game::tileSize + game::tileSize / 2;
            const int y = (2 + k / 16) * game::tileSize + game::tileSize / 2;
            push(k == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEMOTION, SDL_BUTTON_LEFT, x, y);
            if (k == 143) {
                push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
                pushUndo();
                ++strokes;
            }
            ++step;
            const Clock::time_point start = Clock::now();
            app.frame(EditorApp::frameProofBudget);
            slowest = std::max(slowest, millisecondsSince(start));
            ++frames;
            checking += app.proven() ? 0 : 1;
        }
        state.counters["slowest_frame_ms"] = slowest;
        state.counters["frames_checking"] = frames > 0 ? static_cast<double>(checking) / frames : 0;
    }
    std::fflush(stdout);
    std::string command = std::string("rm -rf ") + folder;
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("cannot remove the temporary world");
    }
}
BENCHMARK(BM_StrokeFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(432);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksReportingOnStderr(argc, argv);
}
