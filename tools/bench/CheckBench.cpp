// What one re-check of the world costs the editor: the validator's checks on
// the shipped world held in memory, as the editor runs them after every
// change, and the whole validator on the shipped directory for comparison.
// Run by hand: build/tools/bench/ostravel_check_bench

#include <benchmark/benchmark.h>

#include "WorldValidator.h"
#include "world/LevelFiles.h"

namespace {

void BM_RecheckShippedWorldInMemory(benchmark::State& state) {
    const WorldPlan world = levelfiles::readWorld(OSTRAVEL_DATA_DIR);
    const SpriteSizes sizes = SpriteSizes::fromDirectory(OSTRAVEL_DATA_DIR);
    for (auto _ : state) {
        const WorldVerdict verdict = WorldValidator::check(world, sizes);
        benchmark::DoNotOptimize(verdict.problems.data());
    }
}
BENCHMARK(BM_RecheckShippedWorldInMemory)->Unit(benchmark::kMillisecond);

void BM_ValidateShippedDirectory(benchmark::State& state) {
    for (auto _ : state) {
        WorldValidator validator(OSTRAVEL_DATA_DIR);
        const auto problems = validator.run();
        benchmark::DoNotOptimize(problems.data());
    }
}
BENCHMARK(BM_ValidateShippedDirectory)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
