// The window host's showing on the processor: the picture scaled into the
// window's own pixels, black bars beside it, and only what changed sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/graphics.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "sdl_host_fixture.h"

namespace {

class SdlVideo : public ::testing::Test {
protected:
    void SetUp() override {
        startTestHost();
        machineReset();
    }
    void TearDown() override { resize(640, 480); }

    static void resize(int width, int height) {
        SDL_SetWindowSize(sdlWindow.window, width, height);
        hostPollEvents();
        sdlWindow.mustRedraw = true;
    }

    static uint32_t windowPixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdlWindow.window);
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    }

    // The whole picture area as the scaling draws it, 0xRRGGBB.
    static std::vector<uint32_t> expectedArea(bool cursor) {
        const SDL_Rect& a = sdlDrawing.area;
        std::vector<uint32_t> pixels(static_cast<size_t>(a.w) * a.h);
        PictureRows rows;
        scalePictureInto(rows, sdlDrawing.across, sdlDrawing.down, DotRect{0, 0, a.w, a.h}, cursor, paletteRgb,
                         reinterpret_cast<uint8_t*>(pixels.data()), a.w * 4);
        return pixels;
    }

    // Whether the window shows exactly the picture in its area and black
    // everywhere else.
    static ::testing::AssertionResult showsScreen(bool cursor) {
        SDL_Surface* s = SDL_GetWindowSurface(sdlWindow.window);
        std::vector<uint32_t> area = expectedArea(cursor);
        const SDL_Rect& a = sdlDrawing.area;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                bool inside = x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
                uint32_t rgb = windowPixel(x, y) & 0xFFFFFF;
                uint32_t want = inside ? area[(y - a.y) * a.w + (x - a.x)] : 0;
                if (rgb != want)
                    return ::testing::AssertionFailure()
                           << "window pixel " << x << "," << y << " is " << std::hex << rgb << ", not " << want;
            }
        return ::testing::AssertionSuccess();
    }

    static long sentPixels() {
        long pixels = 0;
        for (const SDL_Rect& r : sdlDrawing.sent) pixels += static_cast<long>(r.w) * r.h;
        return pixels;
    }

    static void atThePrompt() {
        setTextMode(80, 25);
        for (int row = 1; row < 24; ++row) printText("Breite n? " + std::to_string(row), true);
        printText("H\x94he m? ", false);
        machine.console.lineInputActive = true;
    }
};

TEST_F(SdlVideo, TheWindowShowsTheScreenInTheMiddleWithBlackBars) {
    struct Size {
        int width, height;
    } sizes[] = {{1280, 960}, {1200, 500}, {800, 900}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        resize(size.width, size.height);
        atThePrompt();
        ASSERT_TRUE(sdlCpuPresent(true));
        EXPECT_LT(std::abs(sdlDrawing.area.w * 3 - sdlDrawing.area.h * 4), 4) << "4:3";
        EXPECT_TRUE(sdlDrawing.area.w >= size.width - 1 || sdlDrawing.area.h >= size.height - 1) << "as large as fits";
        EXPECT_EQ(sdlDrawing.area.x, (size.width - sdlDrawing.area.w) / 2);
        EXPECT_EQ(sdlDrawing.area.y, (size.height - sdlDrawing.area.h) / 2);
        EXPECT_TRUE(showsScreen(true));
        ASSERT_EQ(sdlDrawing.sent.size(), 1u);
        EXPECT_EQ(sentPixels(), static_cast<long>(size.width) * size.height);
    }
}

// A blink sends one cell, a typed character two (the cursor moves on), a
// new frame what changed on the page; the window shows the screen after
// each.
TEST_F(SdlVideo, OnlyWhatChangedIsDrawnAndSent) {
    resize(1280, 960);
    atThePrompt();
    ASSERT_TRUE(sdlCpuPresent(false));
    const long cell = (1280 / 80 + 4) * (960 / 25 + 4);

    ASSERT_TRUE(sdlCpuPresent(true));
    EXPECT_EQ(sdlDrawing.sent.size(), 1u);
    EXPECT_LE(sentPixels(), cell);
    EXPECT_TRUE(showsScreen(true));

    printText("7", false);
    ASSERT_TRUE(sdlCpuPresent(true));
    EXPECT_EQ(sdlDrawing.sent.size(), 1u);
    EXPECT_LE(sentPixels(), 2 * cell);
    EXPECT_TRUE(showsScreen(true));

    ASSERT_TRUE(sdlCpuPresent(true));
    EXPECT_TRUE(sdlDrawing.sent.empty()) << "nothing changed, nothing sent";

    setGraphicsMode(0, 0);
    ASSERT_TRUE(sdlCpuPresent(false));
    for (int x = 100; x < 110; ++x) drawLine(x, 50, x, 60, 14);
    ASSERT_TRUE(sdlCpuPresent(false));
    ASSERT_EQ(sdlDrawing.sent.size(), 1u);
    // The page changes in 8 x 8 tiles: 2 x 2 of them here.
    EXPECT_LE(sentPixels(), (16 * 4 + 4) * (16 * 960 / 200 + 4));
    EXPECT_GE(sdlDrawing.sent[0].x, sdlDrawing.area.x + 96 * 4 - 2);
    EXPECT_TRUE(showsScreen(false));
}

// Forced onto the renderer's path (SDL's own software renderer, on the
// dummy driver): at a whole scale the window shows exactly the processor
// path's picture. When the renderer then reports its device lost, the
// next showing falls back to the processor, which shows the screen.
TEST_F(SdlVideo, TheRenderersPictureIsTheSameAndALostRendererFallsBack) {
    resize(1600, 1200);
    setGraphicsMode(0, 0);
    for (int x = 0; x < screenWidth; ++x)
        for (int y = 0; y < screenHeight; ++y) pagePixel(0, x, y) = static_cast<uint8_t>((x / 3 + y * 5) % 16);
    ASSERT_TRUE(sdlStartRenderer(true)) << SDL_GetError();
    sdlPresentNow();
    ASSERT_NE(sdlDrawing.renderer, nullptr) << "the renderer's path failed: " << SDL_GetError();
    std::vector<uint32_t> shown(1600 * 1200);
    ASSERT_EQ(SDL_RenderReadPixels(sdlDrawing.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 1600 * 4), 0)
        << SDL_GetError();
    ASSERT_EQ(sdlDrawing.area.w, 1600);
    ASSERT_EQ(sdlDrawing.area.h, 1200);
    std::vector<uint32_t> expected = expectedArea(false);
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(shown[i] & 0xFFFFFF, expected[i]) << "pixel " << i % 1600 << "," << i / 1600;

    SDL_Event lost;
    SDL_zero(lost);
    lost.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&lost);
    hostPollEvents();
    pagePixel(0, 10, 10) ^= 1;
    markDisplayChanged();
    sdlPresentNow();
    EXPECT_EQ(sdlDrawing.renderer, nullptr);
    EXPECT_TRUE(showsScreen(false));
}

}  // namespace
