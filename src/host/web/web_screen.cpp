// The current screen into the page's canvas: the same pictures as the
// window's, drawn by the display's picture code straight into the canvas's
// RGBA bytes, and only the parts that changed since the last showing put
// into the canvas.
//
// The canvas holds the picture at its own size (720 x 400 for text, 320 x
// 200 for graphics); the page scales it. The line-input cursor is not
// painted into the picture: the page lays a blinking box over its cell, so
// that a game waiting at a prompt does nothing at all until a key comes.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "host/web/web_host.h"
#include "machine/console.h"
#include "display/picture.h"
#include "display/picture_changes.h"

namespace {

struct WebScreen {
    ShownScreen shown;
    int width = 0, height = 0;
    std::vector<uint32_t> rgba;  // the canvas's bytes R, G, B, A, row after row
    uint32_t palette[16];        // the 16 colours in that byte order
    unsigned shownVersion = ~0u;
    DotRect shownCursor;  // width 0 while none is on view
};
WebScreen screen;

}  // namespace

// The picture's bytes, and the rectangles of it that changed (x, y, width,
// height in dots, count of them).
// The page's JavaScript keeps its own layout; clang-format reads it as C++.
// clang-format off
EM_JS(void, webPutPicture, (const uint32_t* rgba, int width, int height, const int* areas, int count), {
    Module.page.showPicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height,
                            HEAP32.subarray(areas >> 2, (areas >> 2) + 4 * count));
});

// The cursor's box in picture dots (left, top, width, height), or width 0
// for none; colour as 0xRRGGBB.
EM_JS(void, webPutCursor, (int left, int top, int width, int height, int rgb), {
    Module.page.showCursor(left, top, width, height, rgb);
});
// clang-format on

namespace {

void preparePicture() {
    int width = pictureWidth(), height = pictureHeight();
    if (width == screen.width && height == screen.height) return;
    // A canvas of another size starts blank: all of it is drawn again.
    screen.width = width;
    screen.height = height;
    screen.rgba.assign(static_cast<size_t>(width) * height, 0);
    screen.shown.valid = false;
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = paletteRgb[i];
        screen.palette[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
    }
}

// The cursor's underline, as the window draws it; the page blinks it.
void showCursor() {
    DotRect underline = cursorUnderline();
    if (underline == screen.shownCursor) return;
    screen.shownCursor = underline;
    int colour = underline.width > 0 ? static_cast<int>(paletteRgb[machine.console.color & 15]) : 0;
    webPutCursor(underline.x, underline.y, underline.width, underline.height, colour);
}

}  // namespace

// Kept out of line: the host's waits are rewound through their callers, and
// the picture's loops are not to pay for that.
__attribute__((noinline)) void webShowScreen() {
    preparePicture();
    DotRect areas[maxChangedAreas];
    int count = changedAreas(screen.shown, false, areas);
    auto* bytes = reinterpret_cast<uint8_t*>(screen.rgba.data());
    int pitch = screen.width * 4;
    int corners[4 * maxChangedAreas];
    PictureRows rows;
    for (int i = 0; i < count; ++i) {
        const DotRect& area = areas[i];
        renderPictureArea(rows, area, false, screen.palette, bytes + area.y * pitch + area.x * 4, pitch);
        corners[4 * i] = area.x;
        corners[4 * i + 1] = area.y;
        corners[4 * i + 2] = area.width;
        corners[4 * i + 3] = area.height;
    }
    webPutPicture(screen.rgba.data(), screen.width, screen.height, corners, count);
    screen.shownVersion = machine.console.version;
    showCursor();
}

bool webScreenChanged() {
    return screen.shownVersion != machine.console.version || cursorUnderline() != screen.shownCursor;
}

void webForgetCursor() { screen.shownCursor = DotRect{}; }
