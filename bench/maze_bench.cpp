// The whole maze construction for the largest maze, from the fully walled
// grids to the openings, at three straight-ahead probabilities.
#include <benchmark/benchmark.h>

#include "maze/build_maze.h"
#include "maze/world.h"
#include "host/headless/headless_host.h"

namespace {

void BM_BuildLargestMaze(benchmark::State& state) {
    headlessReset();
    world.settings.n = 39;
    world.settings.m = 24;
    world.settings.p = static_cast<float>(state.range(0)) / 100.0f;
    int centiseconds = 0;
    for (auto _ : state) {
        // A fresh clock value each time, so every run carves another maze.
        centiseconds = (centiseconds + 104729) % 8640000;
        headless.centiseconds = centiseconds;
        buildMaze();
        benchmark::DoNotOptimize(world.maze.hWall.values.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BuildLargestMaze)->Arg(0)->Arg(50)->Arg(100)->ArgName("p%")->Unit(benchmark::kMicrosecond);

}  // namespace
