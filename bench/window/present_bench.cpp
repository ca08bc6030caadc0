// What the window host spends showing a screen: a new frame of the walk
// and a whole new text screen in windows from 640 x 480 to 3840 x 2160,
// each beside a plain fill of a buffer of the window's size, measured in
// the same run (counter in_fills: the showing in fills); a cursor blink,
// a typed character and a scroll; two frames of a turn; a key's frame.
//
// Runs on SDL's dummy video driver, so the hand-over to a display server
// is not part of the figure. For the whole road to a real X server:
//   Xvfb :9 -screen 0 3840x2160x24 &
//   DISPLAY=:9 IRRGARTEN_BENCH_VIDEO=x11 build/irrgarten-bench-window
// and with IRRGARTEN_RENDER=gpu as well, the renderer's path.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "controls/collision.h"
#include "controls/keyboard_controls.h"
#include "maze/world.h"
#include "view/view.h"

#include "machine/console.h"
#include "machine/graphics.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "sdl_host_fixture.h"

namespace {

// --- the window ---

void startHost(int width, int height) {
    static bool started = false;
    if (!started) {
        if (const char* driver = std::getenv("IRRGARTEN_BENCH_VIDEO")) {
            setenv("SDL_VIDEODRIVER", driver, 1);
            sdlHostStart();
        } else {
            startTestHost();
        }
        started = true;
    }
    SDL_SetWindowSize(sdlWindow.window, width, height);
    // A display server takes the new size in its own time.
    for (int tries = 0; tries < 200; ++tries) {
        hostPollEvents();
        int w, h;
        SDL_GetWindowSize(sdlWindow.window, &w, &h);
        if (w == width && h == height) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    sdlWindow.mustRedraw = true;
    sdlPresentNow();
}

// Microseconds a plain fill of a buffer of width x height pixels takes.
double fillMicroseconds(int width, int height) {
    std::vector<uint32_t> buffer(static_cast<size_t>(width) * height);
    int rounds = 0;
    auto start = std::chrono::steady_clock::now();
    std::chrono::duration<double, std::micro> spent{};
    uint32_t colour = 0;
    do {
        std::fill(buffer.begin(), buffer.end(), ++colour);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        ++rounds;
        spent = std::chrono::steady_clock::now() - start;
    } while (spent.count() < 100000 || rounds < 10);
    return spent.count() / rounds;
}

// Runs show over the benchmark's iterations and reports its cost in fills.
template <typename Show>
void inFills(benchmark::State& state, int width, int height, Show show) {
    double fill = fillMicroseconds(width, height);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) show();
    std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    state.counters["fill_us"] = fill;
    state.counters["in_fills"] = spent.count() / static_cast<double>(state.iterations()) / fill;
}

void BM_FillWindowSizedBuffer(benchmark::State& state) {
    std::vector<uint32_t> buffer(static_cast<size_t>(state.range(0) * state.range(1)));
    uint32_t colour = 0;
    for (auto _ : state) {
        std::fill(buffer.begin(), buffer.end(), ++colour);
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
}

// --- whole screens ---

// Two pages that differ at every pixel, like two frames of a turn.
void paintTwoFrames() {
    setGraphicsMode(0, 0);
    for (int page = 0; page < 2; ++page)
        for (int x = 0; x < screenWidth; ++x)
            for (int y = 0; y < screenHeight; ++y)
                pagePixel(page, x, y) = static_cast<uint8_t>(page + (x / 7 + y / 5) % 15);
}

void BM_PresentFrame(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    startHost(width, height);
    paintTwoFrames();
    inFills(state, width, height, [] {
        machine.graphics.visiblePage = 1 - machine.graphics.visiblePage;
        markDisplayChanged();
        sdlPresentNow();
    });
}

// Two 80 x 50 screens full of text, each cell of one differing from the
// other's.
void BM_PresentTextScreen(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    startHost(width, height);
    setTextMode(80, 50);
    bool other = false;
    inFills(state, width, height, [&other] {
        other = !other;
        for (int row = 1; row <= 50; ++row)
            for (int column = 1; column <= 80; ++column) {
                int cell = cellIndex(row, column);
                machine.console.chars[cell] =
                    static_cast<uint8_t>(other ? "\xc5\xc4\x1b\x18"[column % 4] : 'a' + row % 26);
                machine.console.colors[cell] = static_cast<uint8_t>(other ? 14 : 7);
            }
        markDisplayChanged();
        sdlPresentNow();
    });
}

#define WINDOW_SIZES ->Args({640, 480})->Args({1280, 960})->Args({1920, 1080})->Args({3840, 2160})

BENCHMARK(BM_FillWindowSizedBuffer) WINDOW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame) WINDOW_SIZES->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentTextScreen) WINDOW_SIZES->Unit(benchmark::kMicrosecond);

// Two frames of the walk, 3 degrees of a turn apart, shown by turns: only
// the tiles the walls' edges cross change. The maze is the same in every
// run: walls opened by a fixed pattern, not carved from the clock.
void BM_PresentTurningFrame(benchmark::State& state) {
    int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    startHost(width, height);
    world.settings.n = 10;
    world.settings.m = 8;
    world.settings.joystick = false;
    initMazeGrids(10, 8);
    for (int x = 1; x <= 10; ++x)
        for (int y = 1; y <= 8; ++y) {
            if (x < 10 && (x * 7 + y * 3) % 3 != 0) world.maze.vWall(x, y) = wallOpen;
            if (y < 8 && (x + y) % 2 == 0) world.maze.hWall(x, y) = wallOpen;
        }
    world.maze.entranceColumn = world.maze.exitColumn = 3;
    setUpView();
    for (int frame = 0; frame < 2; ++frame) {
        view.camera.x = 2.5f;
        view.camera.y = 1.5f;
        view.camera.heading = 90.0f + 3.0f * static_cast<float>(frame);
        view.camera.cosHeading = std::cos(view.camera.heading * viewConstants::degreesToRadians);
        view.camera.sinHeading = std::sin(view.camera.heading * viewConstants::degreesToRadians);
        drawFrame();
        copyPage(machine.graphics.visiblePage, 6 + frame);
    }
    machine.graphics.visiblePage = 6;
    sdlPresentNow();
    long sent = 0;
    inFills(state, width, height, [&sent] {
        machine.graphics.visiblePage = 13 - machine.graphics.visiblePage;
        markDisplayChanged();
        sdlPresentNow();
        for (const SDL_Rect& r : sdlDrawing.sent) sent += static_cast<long>(r.w) * r.h;
    });
    state.counters["sent_share"] =
        static_cast<double>(sent) / static_cast<double>(state.iterations()) / (sdlDrawing.area.w * sdlDrawing.area.h);
}
BENCHMARK(BM_PresentTurningFrame) WINDOW_SIZES->Unit(benchmark::kMicrosecond);

// --- small changes at the line input ---

void atThePrompt() {
    startHost(1280, 960);
    setTextMode(80, 25);
    // Rows that differ, so that a scroll changes every row it moves.
    for (int row = 1; row < 24; ++row) printText("Breite n? " + std::to_string(row * 37), true);
    machine.console.lineInputActive = true;
    sdlWindow.mustRedraw = true;
    sdlPresentNow();
}

// The window pixels the last showing sent.
double sentPixels() {
    double pixels = 0;
    for (const SDL_Rect& r : sdlDrawing.sent) pixels += static_cast<double>(r.w) * r.h;
    return pixels;
}

void BM_CursorBlink(benchmark::State& state) {
    atThePrompt();
    bool lit = false;
    for (auto _ : state) {
        lit = !lit;
        sdlCpuPresent(lit);
    }
    state.counters["sent_pixels"] = sentPixels();
}
BENCHMARK(BM_CursorBlink)->Unit(benchmark::kMicrosecond);

void BM_TypedCharacter(benchmark::State& state) {
    atThePrompt();
    for (auto _ : state) {
        if (machine.console.cursorColumn >= 70) locate(machine.console.cursorRow, 12);
        printText("7", false);
        sdlCpuPresent(true);
    }
    state.counters["sent_pixels"] = sentPixels();
}
BENCHMARK(BM_TypedCharacter)->Unit(benchmark::kMicrosecond);

void BM_Scroll(benchmark::State& state) {
    atThePrompt();
    int line = 0;
    for (auto _ : state) {
        printText("Redo from start " + std::to_string(++line), true);
        sdlCpuPresent(false);
    }
    state.counters["sent_pixels"] = sentPixels();
}
BENCHMARK(BM_Scroll)->Unit(benchmark::kMicrosecond);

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
    event.key.windowID = SDL_GetWindowID(sdlWindow.window);
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = SDL_SCANCODE_RIGHT;
    event.key.keysym.sym = SDLK_RIGHT;
    SDL_PushEvent(&event);
}

void keyboardWalk() {
    startHost(1280, 960);
    world.settings.n = 5;
    world.settings.m = 5;
    world.settings.joystick = false;
    initMazeGrids(5, 5);
    world.maze.entranceColumn = 3;
    world.maze.exitColumn = 3;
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
