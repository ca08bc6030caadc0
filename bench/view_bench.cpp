// One whole frame of the walk (the 320 columns, each with the background
// above what it paints, and the page shown) at a few camera positions,
// beside a plain copy of one page: a frame should cost no more than about
// ten page copies. Each frame benchmark also reports its cost in page
// copies measured in the same run, and beside the textbook caster's frame
// of the same picture (textbook_caster.h), which copies the background
// page first as the textbook does.
//
// The short view, the view out through the entrance and the 39-cell
// corridor stay about at ten or under. The open hall (about 15) does not:
// its rays pass over three thousand crossings, and every crossing makes all
// of the walk's steps (a root for its height, the distance worked out
// afresh from the crossing point, an open segment tested again on the way
// out of its strip) and paints its own floor piece. Kept: those steps are
// the game's picture. The textbook caster makes as many steps with one
// division each for its height, and takes a little longer, as it waits for
// each height before it paints, where the game stores a far floor piece
// ahead of its height: one step of a walk costs what the wait for its
// distance and its height costs, whichever way they are worked out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "machine/palette.h"
#include "maze/maze_grid.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"
#include "display/picture.h"
#include "display/picture_changes.h"
#include "view/view.h"
#include "view/view_fixture.h"
#include "frame_scenes.h"
#include "textbook_caster.h"

namespace {

// --- the reference: one page copy ---

void copyOnePage(std::vector<uint8_t>& from, std::vector<uint8_t>& to) {
    std::memcpy(to.data(), from.data(), pageSize);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// Seconds per page copy, the best of a few batches.
double pageCopySeconds() {
    static double best = 0;
    if (best > 0) return best;
    std::vector<uint8_t> from(pageSize, 6), to(pageSize, 0);
    const int copies = 20000;
    for (int batch = 0; batch < 5; ++batch) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < copies; ++i) copyOnePage(from, to);
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        double each = spent.count() / copies;
        best = batch == 0 ? each : std::min(best, each);
    }
    return best;
}

void BM_PageCopy(benchmark::State& state) {
    std::vector<uint8_t> from(pageSize, 6), to(pageSize, 0);
    for (auto _ : state) copyOnePage(from, to);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pageSize);
}
BENCHMARK(BM_PageCopy);

// --- the mazes ---

using framescene::longCorridor;
using framescene::openHall;
using framescene::outThroughTheEntrance;
using framescene::shortViewAgainstAWall;

// --- whole frames ---

// The same frame with the textbook caster's columns in place of the game's.
void textbookFrame(const RegionMap& map) {
    beginFrame();
    castTextbookColumns(map);
    finishFrame();
}

// Seconds per frame of the current scene drawn by the textbook caster, the
// best of a few batches.
double textbookFrameSeconds() {
    RegionMap map = regionMapOfMaze();
    double best = 0;
    const int frames = 2000;
    for (int batch = 0; batch < 5; ++batch) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            textbookFrame(map);
            benchmark::DoNotOptimize(visiblePixels());
            benchmark::ClobberMemory();
        }
        std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        double each = spent.count() / frames;
        best = batch == 0 ? each : std::min(best, each);
    }
    return best;
}

// The game's frame, in page copies and beside the textbook caster's frame
// of the same picture (textbook_over_game: how many of the game's frames
// one of the textbook's takes).
template <void (*scene)()>
void BM_Frame(benchmark::State& state) {
    headlessReset();
    scene();
    double copySeconds = pageCopySeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        drawFrame();
        benchmark::DoNotOptimize(visiblePixels());
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    double frameSeconds = spent.count() / static_cast<double>(state.iterations());
    state.counters["page_copy_ns"] = copySeconds * 1e9;
    state.counters["frame_in_page_copies"] = frameSeconds / copySeconds;
    state.counters["textbook_over_game"] = textbookFrameSeconds() / frameSeconds;
}
BENCHMARK_TEMPLATE(BM_Frame, shortViewAgainstAWall)->Name("BM_Frame/short_view_against_a_wall");
BENCHMARK_TEMPLATE(BM_Frame, longCorridor)->Name("BM_Frame/long_corridor");
BENCHMARK_TEMPLATE(BM_Frame, outThroughTheEntrance)->Name("BM_Frame/out_through_the_entrance");
BENCHMARK_TEMPLATE(BM_Frame, openHall)->Name("BM_Frame/open_hall");

// The textbook caster's frame by itself.
template <void (*scene)()>
void BM_TextbookFrame(benchmark::State& state) {
    headlessReset();
    scene();
    RegionMap map = regionMapOfMaze();
    for (auto _ : state) {
        textbookFrame(map);
        benchmark::DoNotOptimize(visiblePixels());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_TextbookFrame, shortViewAgainstAWall)->Name("BM_TextbookFrame/short_view_against_a_wall");
BENCHMARK_TEMPLATE(BM_TextbookFrame, longCorridor)->Name("BM_TextbookFrame/long_corridor");
BENCHMARK_TEMPLATE(BM_TextbookFrame, outThroughTheEntrance)->Name("BM_TextbookFrame/out_through_the_entrance");
BENCHMARK_TEMPLATE(BM_TextbookFrame, openHall)->Name("BM_TextbookFrame/open_hall");

// --- the browser's frame, natively ---

// What the browser host adds to each frame (bench/web/frame_bench.cpp),
// here beside the native frame: the parts of the picture that changed,
// found and drawn into a canvas's RGBA bytes. The camera turns half a
// degree to and fro at every frame, or stands still, as in the browser's
// benchmark.
struct CanvasStandIn {
    ShownScreen shown;
    std::vector<uint32_t> rgba = std::vector<uint32_t>(pageSize);
};

void showOnCanvas(CanvasStandIn& canvas) {
    DotRect areas[maxChangedAreas];
    int count = changedAreas(canvas.shown, false, areas);
    auto* bytes = reinterpret_cast<uint8_t*>(canvas.rgba.data());
    int pitch = screenWidth * 4;
    PictureRows rows;
    for (int i = 0; i < count; ++i) {
        const DotRect& area = areas[i];
        renderPictureArea(rows, area, false, paletteRgb, bytes + area.y * pitch + area.x * 4, pitch);
    }
    benchmark::DoNotOptimize(canvas.rgba.data());
}

template <void (*scene)(), bool turning>
void BM_FrameShownOnACanvas(benchmark::State& state) {
    headlessReset();
    scene();
    Camera camera = view.camera;
    static CanvasStandIn canvas;
    canvas.shown.valid = false;
    bool turned = false;
    for (auto _ : state) {
        turned = turning && !turned;
        viewtest::placeCamera(camera.x, camera.y, camera.heading + (turned ? 0.5f : 0.0f));
        drawFrame();
        showOnCanvas(canvas);
        benchmark::ClobberMemory();
    }
}
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, shortViewAgainstAWall, true)
    ->Name("BM_FrameShownOnACanvas/short_view_against_a_wall/turning");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, shortViewAgainstAWall, false)
    ->Name("BM_FrameShownOnACanvas/short_view_against_a_wall/still");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, longCorridor, true)->Name("BM_FrameShownOnACanvas/long_corridor/turning");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, longCorridor, false)->Name("BM_FrameShownOnACanvas/long_corridor/still");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, outThroughTheEntrance, true)
    ->Name("BM_FrameShownOnACanvas/out_through_the_entrance/turning");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, outThroughTheEntrance, false)
    ->Name("BM_FrameShownOnACanvas/out_through_the_entrance/still");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, openHall, true)->Name("BM_FrameShownOnACanvas/open_hall/turning");
BENCHMARK_TEMPLATE(BM_FrameShownOnACanvas, openHall, false)->Name("BM_FrameShownOnACanvas/open_hall/still");

// --- what a host spends on showing a page ---

void BM_RenderGraphicsScreen(benchmark::State& state) {
    headlessReset();
    longCorridor();
    drawFrame();
    Picture picture;
    double copySeconds = pageCopySeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        renderScreen(picture, false);
        benchmark::DoNotOptimize(picture.pixels.data());
        benchmark::ClobberMemory();
    }
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["in_page_copies"] = spent.count() / static_cast<double>(state.iterations()) / copySeconds;
}
BENCHMARK(BM_RenderGraphicsScreen);

}  // namespace
