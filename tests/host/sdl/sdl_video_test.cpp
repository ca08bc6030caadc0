// The window host's showing on the processor: the picture scaled into the
// window's own pixels, black bars beside it, and only what changed sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/graphics.h"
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
        SDL_SetWindowSize(sdl.window, width, height);
        hostPollEvents();
        sdl.mustRedraw = true;
    }

    static uint32_t windowPixel(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
        return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4);
    }

    // The whole picture area as the scaling draws it, 0xRRGGBB.
    static std::vector<uint32_t> expectedArea(bool cursor) {
        std::vector<uint32_t> pixels(static_cast<size_t>(sdl.area.w) * sdl.area.h);
        PictureRows rows;
        scalePictureInto(rows, sdl.across, sdl.down, DotRect{0, 0, sdl.area.w, sdl.area.h}, cursor, paletteRgb,
                         reinterpret_cast<uint8_t*>(pixels.data()), sdl.area.w * 4);
        return pixels;
    }

    // Whether the window shows exactly the picture in its area and black
    // everywhere else.
    static ::testing::AssertionResult showsScreen(bool cursor) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl.window);
        std::vector<uint32_t> area = expectedArea(cursor);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                bool inside = x >= sdl.area.x && x < sdl.area.x + sdl.area.w && y >= sdl.area.y &&
                              y < sdl.area.y + sdl.area.h;
                uint32_t rgb = windowPixel(x, y) & 0xFFFFFF;
                uint32_t want = inside ? area[(y - sdl.area.y) * sdl.area.w + (x - sdl.area.x)] : 0;
                if (rgb != want)
                    return ::testing::AssertionFailure() << "window pixel " << x << "," << y << " is " << std::hex
                                                         << rgb << ", not " << want;
            }
        return ::testing::AssertionSuccess();
    }

    static long sentPixels() {
        long pixels = 0;
        for (const SDL_Rect& r : sdl.sent) pixels += static_cast<long>(r.w) * r.h;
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
        EXPECT_LT(std::abs(sdl.area.w * 3 - sdl.area.h * 4), 4) << "4:3";
        EXPECT_TRUE(sdl.area.w >= size.width - 1 || sdl.area.h >= size.height - 1) << "as large as fits";
        EXPECT_EQ(sdl.area.x, (size.width - sdl.area.w) / 2);
        EXPECT_EQ(sdl.area.y, (size.height - sdl.area.h) / 2);
        EXPECT_TRUE(showsScreen(true));
        ASSERT_EQ(sdl.sent.size(), 1u);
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
    EXPECT_EQ(sdl.sent.size(), 1u);
    EXPECT_LE(sentPixels(), cell);
    EXPECT_TRUE(showsScreen(true));

    printText("7", false);
    ASSERT_TRUE(sdlCpuPresent(true));
    EXPECT_EQ(sdl.sent.size(), 1u);
    EXPECT_LE(sentPixels(), 2 * cell);
    EXPECT_TRUE(showsScreen(true));

    ASSERT_TRUE(sdlCpuPresent(true));
    EXPECT_TRUE(sdl.sent.empty()) << "nothing changed, nothing sent";

    setGraphicsMode(0, 0);
    ASSERT_TRUE(sdlCpuPresent(false));
    for (int x = 100; x < 110; ++x) drawLine(x, 50, x, 60, 14);
    ASSERT_TRUE(sdlCpuPresent(false));
    ASSERT_EQ(sdl.sent.size(), 1u);
    // The page changes in 8 x 8 tiles: 2 x 2 of them here.
    EXPECT_LE(sentPixels(), (16 * 4 + 4) * (16 * 960 / 200 + 4));
    EXPECT_GE(sdl.sent[0].x, sdl.area.x + 96 * 4 - 2);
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
    ASSERT_NE(sdl.renderer, nullptr) << "the renderer's path failed: " << SDL_GetError();
    std::vector<uint32_t> shown(1600 * 1200);
    ASSERT_EQ(SDL_RenderReadPixels(sdl.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shown.data(), 1600 * 4), 0)
        << SDL_GetError();
    ASSERT_EQ(sdl.area.w, 1600);
    ASSERT_EQ(sdl.area.h, 1200);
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
    EXPECT_EQ(sdl.renderer, nullptr);
    EXPECT_TRUE(showsScreen(false));
}

}  // namespace
