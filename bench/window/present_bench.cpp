// What the window host spends showing one screen: the page turned into its
// picture, scaled into the 4:3 area of the window, and handed to the
// window; a graphics page in windows of 640 x 480, 1280 x 960 and
// 1920 x 1080, a text screen and a key's frame in one of 1280 x 960. Runs on
// SDL's dummy video driver, so the hand-over to a real display server is not
// part of the figure.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "maze/game_settings.h"
#include "controls/collision.h"
#include "controls/keyboard_controls.h"
#include "maze/maze_grid.h"
#include "view/view.h"

#include "platform/console.h"
#include "platform/graphics.h"
#include "sdl_host_fixture.h"

namespace {

void startHost(int width, int height) {
    startTestHost();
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

// --- a key's frame ---

// From a key arriving at the host to its frame shown in the window: the
// key taken from SDL's queue, the step, the collision and end tests, the
// whole frame drawn and presented. Keys after a pause show how soon the
// frame is on screen; keys back to back show the pacing to the display's
// refresh, which no key waits longer than.
void pushRightArrow() {
    SDL_Event event;
    SDL_zero(event);
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(sdl.window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    event.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&event);
}

void keyboardWalk() {
    startHost(1280, 960);
    settings.n = 5;
    settings.m = 5;
    settings.joystick = false;
    initMazeGrids(5, 5);
    maze.entranceColumn = 3;
    maze.exitColumn = 3;
    setUpView();
    drawFrame();
}

void keyToFrame(benchmark::State& state, bool afterPause) {
    keyboardWalk();
    for (auto _ : state) {
        if (afterPause) {
            state.PauseTiming();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state.ResumeTiming();
        }
        pushRightArrow();
        keyboardControlStep();
        clampToWalls();
        testEntranceAndExit();
        drawFrame();
    }
}

void BM_KeyToFrameAfterAPause(benchmark::State& state) { keyToFrame(state, true); }
BENCHMARK(BM_KeyToFrameAfterAPause)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_KeyToFrameBackToBack(benchmark::State& state) { keyToFrame(state, false); }
BENCHMARK(BM_KeyToFrameBackToBack)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
