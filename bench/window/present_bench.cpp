// What the window host spends showing one screen: the page turned into its
// picture, scaled into the 4:3 area of a 1280 x 960 window, and handed to
// the window. Runs on SDL's dummy video driver, so the hand-over to a real
// display server is not part of the figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/sdl_host.h"
#include "platform/sdl_host_internal.h"

namespace {

void startHost(int width, int height) {
    static bool started = false;
    if (!started) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        sdlHostStart();
        started = true;
    }
    SDL_SetWindowSize(sdl.window, width, height);
}

// A page with something on every row, like a frame of the walk.
void paintFrame() {
    setGraphicsMode(1, 1);
    for (int x = 0; x < screenWidth; ++x) drawLine(x, 0, x, screenHeight - 1, (x / 7) % 16);
}

void BM_PresentGraphicsPage(benchmark::State& state) {
    startHost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    paintFrame();
    for (auto _ : state) {
        markDisplayChanged();
        sdlPresentNow();
    }
}
BENCHMARK(BM_PresentGraphicsPage)->Args({640, 480})->Args({1280, 960})->Args({1920, 1080})
    ->Unit(benchmark::kMicrosecond);

void BM_PresentTextScreen(benchmark::State& state) {
    startHost(1280, 960);
    setTextMode(80, 50);
    for (int row = 1; row < 50; ++row) printText("\xc5\xc4\x1b\x18 Irrgarten \x94", false);
    for (auto _ : state) {
        markDisplayChanged();
        sdlPresentNow();
    }
}
BENCHMARK(BM_PresentTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
