// What a frame of the game costs, next to the least SDL itself needs to put
// the same picture on the screen; how that grows with the number of bad
// guys; and what start-up costs.
//
//   ostravel_bench                 the benchmarks
//   ostravel_bench --peak-rss      plays the shipped world headless and
//                                  prints the process's peak resident memory

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "BenchReport.h"
#include "SDL.h"
#include "common/Constants.h"
#include "engine/Engine.h"
#include "shell/GameLoop.h"
#include "shell/Input.h"
#include "world/LevelFiles.h"
#include "world/StartingItems.h"

namespace fs = std::filesystem;

namespace {

constexpr int framesPerIteration = 50;

// The game prints as it loads; the benchmark's own report goes to stderr,
// and the game's lines go nowhere.
void silenceGame() {
    fflush(stdout);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::perror("freopen");
    }
}

// How many bad guys, people and item slots area (0, 0) holds; -1 keeps the
// shipped world's count.
struct Crowd {
    int badGuys = -1;
    int npcs = -1;
    int itemSlots = -1;
    // The people stand where the player starts, so he talks to all of them
    // in every frame.
    bool peopleOnPlayer = false;
};

// A copy of the shipped world in which area (0, 0) holds the given crowd
// and nothing else changes.
std::string crowdedWorld(Crowd crowd) {
    static int worlds = 0;
    const fs::path dir = fs::temp_directory_path() / ("ostravel-bench-" + std::to_string(getpid()) +
                                                      "-" + std::to_string(++worlds));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(OSTRAVEL_DATA_DIR)) {
        fs::copy_file(entry.path(), dir / entry.path().filename(),
                      fs::copy_options::overwrite_existing);
    }
    WorldPlan world = levelfiles::readWorld(dir.string());
    DataCounts& counts = world.area(0, 0).counts;
    counts.badGuys = crowd.badGuys >= 0 ? crowd.badGuys : counts.badGuys;
    counts.npcs = crowd.npcs >= 0 ? crowd.npcs : counts.npcs;
    counts.itemSlots = crowd.itemSlots >= 0 ? crowd.itemSlots : counts.itemSlots;
    if (crowd.peopleOnPlayer) {
        world.area(0, 0).npc = {game::playerStartX, game::playerStartY, "Hello!", false};
    }
    std::string error;
    if (!levelfiles::writeWorld(dir.string(), world, error)) {
        std::fprintf(stderr, "cannot write the world in %s: %s\n", dir.c_str(), error.c_str());
        std::exit(1);
    }
    return dir.string();
}

// A world built from the files in `dir`, the way the game starts: the same
// random sequence every run of the game draws, the player in area (column, row).
std::unique_ptr<Engine> buildWorld(const std::string& dir, int column = 0, int row = 0,
                                   FrameWays ways = FrameWays()) {
    fs::current_path(dir);
    auto world = std::make_unique<Engine>(game::screenWidth, game::screenHeight, false,
                                          RandomDraws(), nullptr, ways);
    if (world->error) {
        std::fprintf(stderr, "cannot start the game in %s\n", dir.c_str());
        std::exit(1);
    }
    if (column != 0 || row != 0) {
        world->player->screenX = column;
        world->player->screenY = row;
        world->setUpTiles();
    }
    engine = world.get();
    return world;
}

// The area with the most bad guys in the shipped world.
std::pair<int, int> busiestArea() {
    const WorldPlan world = levelfiles::readWorld(OSTRAVEL_DATA_DIR);
    std::pair<int, int> best{0, 0};
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            if (world.area(column, row).counts.badGuys >
                world.area(best.first, best.second).counts.badGuys) {
                best = {column, row};
            }
        }
    }
    return best;
}

// Rearranges the world once it is built, before the first frame.
using Arrangement = std::function<void(Engine&)>;

// Frames in the main loop's order (handleEvents on an empty queue), on a
// world built afresh for every iteration so that each measures the same
// frames.
void measureFrames(benchmark::State& state, const std::string& dir, int column, int row,
                   FrameWays ways = FrameWays(), const Arrangement& arrange = {}) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = buildWorld(dir, column, row, ways);
        if (arrange) {
            arrange(*world);
        }
        bool restart = false;
        bool quit = false;
        state.ResumeTiming();
        for (int i = 0; i < framesPerIteration; ++i) {
            playFrame(&restart, &quit);
        }
        state.PauseTiming();
        engine = nullptr;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["frame"] =
        benchmark::Counter(framesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

void BM_ShippedFrameStartArea(benchmark::State& state) {
    measureFrames(state, OSTRAVEL_DATA_DIR, 0, 0);
}

void BM_ShippedFrameBusiestArea(benchmark::State& state) {
    const auto [column, row] = busiestArea();
    state.SetLabel("area " + std::to_string(column) + "," + std::to_string(row));
    measureFrames(state, OSTRAVEL_DATA_DIR, column, row);
}

// The least SDL needs for the picture of the start area's first frames:
// fill, the 260 tiles from the converted sheet, the frame's sprites in the
// game's drawing order at the sizes it gave them, flip. No game logic.
void BM_RawSdlFloor(benchmark::State& state) {
    auto world = buildWorld(OSTRAVEL_DATA_DIR);
    bool restart = false;
    bool quit = false;
    playFrame(&restart, &quit);

    struct Draw {
        SDL_Surface* image;
        SDL_Rect box;
    };
    std::vector<Draw> sprites;
    std::vector<Sprite*> order;
    world->listFrameSprites(order);
    for (Sprite* sprite : order) {
        if (sprite->getImage() != nullptr) {
            sprites.push_back({sprite->getImage(), *sprite->getBox()});
        }
    }
    std::vector<std::pair<SDL_Rect, SDL_Rect>> tiles;
    for (auto& tile : world->tiles) {
        tiles.push_back({*world->clips[tile->type], tile->box});
    }
    SDL_Surface* screen = world->screen;
    SDL_Surface* sheet = world->tileSheet->getImage();
    const Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);

    for (auto _ : state) {
        for (int i = 0; i < framesPerIteration; ++i) {
            SDL_FillRect(screen, nullptr, black);
            for (auto& [clip, box] : tiles) {
                SDL_Rect destination = box;
                SDL_UpperBlit(sheet, &clip, screen, &destination);
            }
            for (auto& draw : sprites) {
                SDL_Rect destination = draw.box;
                SDL_UpperBlit(draw.image, nullptr, screen, &destination);
            }
            SDL_Flip(screen);
        }
    }
    state.counters["frame"] =
        benchmark::Counter(framesPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
    state.counters["sprites"] = static_cast<double>(sprites.size());
    engine = nullptr;
}

// The plain ways of a frame: every pair tested, every sprite blitted.
FrameWays plainWays() {
    FrameWays plain;
    plain.indexedChecks = false;
    plain.leaveOutRepeats = false;
    return plain;
}

void measureCrowd(benchmark::State& state, Crowd crowd, FrameWays ways) {
    const std::string dir = crowdedWorld(crowd);
    measureFrames(state, dir, 0, 0, ways);
    fs::current_path(OSTRAVEL_DATA_DIR);
    fs::remove_all(dir);
}

void BM_CrowdedArea(benchmark::State& state) {
    measureCrowd(state, {static_cast<int>(state.range(0))}, FrameWays());
}

// The same crowds through the plain loops that test every pair of bad guys:
// what the grid saves.
void BM_CrowdedAreaPlainLoops(benchmark::State& state) {
    measureCrowd(state, {static_cast<int>(state.range(0))}, plainWays());
}

// Area (0, 0) with bad guys, people and item slots at the most an area may
// hold (0 keeps the shipped count): each alone, then all three together.
// The player touches nobody in these frames.
Crowd limitCrowd(const benchmark::State& state) {
    auto count = [&](int arg) { return state.range(arg) != 0 ? game::maxAreaCount : -1; };
    return {count(0), count(1), count(2)};
}

void BM_AreaAtLimit(benchmark::State& state) {
    measureCrowd(state, limitCrowd(state), FrameWays());
}

// A frame in which the player touches every one of the limit's people: two
// flushed lines each on the console (here /dev/null).
void BM_TalkToEveryoneAtLimit(benchmark::State& state) {
    Crowd crowd;
    crowd.npcs = game::maxAreaCount;
    crowd.peopleOnPlayer = true;
    measureCrowd(state, crowd, FrameWays());
}

// The drawing with and without leaving out repeated draws, on the scenes
// that might need it; the update always through the indexes. Run with
// --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true so
// that both rows of a scene see the same load.
enum CullingScene {
    ShippedStartArea,
    ShippedBusiestArea,
    PeopleOnOneSpot,
    BadGuysSpreadOut,
    AreaAtLimit,
    PileOfPictures
};

const char* const sceneNames[] = {"shipped world, starting area", "shipped world, busiest area",
                                  "10,000 people on one spot",    "10,000 bad guys spread out",
                                  "the area at all three limits", "a pile of different pictures"};

void BM_Culling(benchmark::State& state) {
    const auto scene = static_cast<CullingScene>(state.range(0));
    FrameWays ways;
    ways.leaveOutRepeats = state.range(1) != 0;
    state.SetLabel(std::string(sceneNames[scene]) +
                   (ways.leaveOutRepeats ? ": repeats left out" : ": every draw"));
    switch (scene) {
        case ShippedStartArea:
            measureFrames(state, OSTRAVEL_DATA_DIR, 0, 0, ways);
            return;
        case ShippedBusiestArea: {
            const auto [column, row] = busiestArea();
            measureFrames(state, OSTRAVEL_DATA_DIR, column, row, ways);
            return;
        }
        case PeopleOnOneSpot:
        case BadGuysSpreadOut:
        case AreaAtLimit:
        case PileOfPictures:
            break;
    }
    Crowd crowd;
    if (scene == PeopleOnOneSpot || scene == AreaAtLimit) {
        crowd.npcs = game::maxAreaCount;
    }
    if (scene == BadGuysSpreadOut || scene == AreaAtLimit || scene == PileOfPictures) {
        crowd.badGuys = game::maxAreaCount;
    }
    if (scene == AreaAtLimit) {
        crowd.itemSlots = game::maxAreaCount;
    }
    Arrangement arrange;
    if (scene == PileOfPictures) {
        // The bad guys on one spot, every other one dead: the living and
        // the dead picture take turns, so no draw repeats the next.
        arrange = [](Engine& world) {
            AreaData& area = world.currentArea();
            for (std::size_t k = 0; k < area.badGuys.size(); ++k) {
                area.badGuys[k]->setPosition(300, 400);
                if (k % 2 == 1) {
                    area.badGuys[k]->health = 0;
                }
            }
        };
    }
    const std::string dir = crowdedWorld(crowd);
    measureFrames(state, dir, 0, 0, ways, arrange);
    fs::current_path(OSTRAVEL_DATA_DIR);
    fs::remove_all(dir);
}

// A world made to be slow to start: every area at the limit of people, and
// megabytes of blanks (the argument) before the record of every NPC file.
// Each file is read once, so this grows with the bytes, not the people.
std::string paddedWorld(int megabytes) {
    const std::string dir = crowdedWorld({});
    const std::string padding(static_cast<std::size_t>(megabytes) << 20, ' ');
    for (int column = 0; column < game::worldColumns; ++column) {
        for (int row = 0; row < game::worldRows; ++row) {
            const DataCounts counts{0, game::maxAreaCount,
                                    column + row == 0 ? startingItemCount : 0};
            std::ofstream(levelfiles::path(dir, column, row, LevelFile::Data))
                << levelfiles::dataText(counts);
            std::ofstream(levelfiles::path(dir, column, row, LevelFile::Npc))
                << padding << levelfiles::npcText({480, 300, "Hello"});
        }
    }
    return dir;
}

void BM_PaddedStartUp(benchmark::State& state) {
    const std::string dir = paddedWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto world = buildWorld(dir);
        state.PauseTiming();
        engine = nullptr;
        world.reset();
        state.ResumeTiming();
    }
    fs::current_path(OSTRAVEL_DATA_DIR);
    fs::remove_all(dir);
}

void BM_StartUp(benchmark::State& state) {
    for (auto _ : state) {
        auto world = buildWorld(OSTRAVEL_DATA_DIR);
        state.PauseTiming();
        engine = nullptr;
        world.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RawSdlFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedFrameStartArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedFrameBusiestArea)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdedArea)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_CrowdedAreaPlainLoops)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_AreaAtLimit)
    ->ArgNames({"badGuys", "people", "items"})
    ->Args({1, 0, 0})
    ->Args({0, 1, 0})
    ->Args({0, 0, 1})
    ->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_TalkToEveryoneAtLimit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Culling)
    ->ArgNames({"scene", "culling"})
    ->ArgsProduct({{ShippedStartArea, ShippedBusiestArea, PeopleOnOneSpot, BadGuysSpreadOut,
                    AreaAtLimit, PileOfPictures},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaddedStartUp)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

// Plays the shipped world for a while, moving about, and reports the peak
// resident memory of the whole process.
int peakRss() {
    auto world = buildWorld(OSTRAVEL_DATA_DIR);
    bool restart = false;
    bool quit = false;
    const SDLKey walk[] = {SDLK_RIGHT, SDLK_DOWN, SDLK_LEFT, SDLK_UP};
    for (int i = 0; i < 2000; ++i) {
        Uint8* keys = SDL_GetKeyState(nullptr);
        for (SDLKey key : walk) {
            keys[key] = 0;
        }
        keys[walk[(i / 200) % 4]] = 1;
        playFrame(&restart, &quit);
    }
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::fprintf(stderr, "peak RSS %s\n", line.c_str() + 6);
        }
    }
    engine = nullptr;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    silenceGame();
    if (argc > 1 && std::strcmp(argv[1], "--peak-rss") == 0) {
        return peakRss();
    }
    // The report goes to stderr; stdout is the game's and goes nowhere.
    return runBenchmarksReportingOnStderr(argc, argv);
}
