// The current screen into the page's canvas: the same pictures as the
// window's, as RGBA bytes, put whole into the canvas in one call.
//
// The canvas holds the picture at its own size (720 x 400 for text, 320 x
// 200 for graphics); the page scales it. The line-input cursor is not
// painted into the picture: the page lays a blinking box over its cell, so
// that a game waiting at a prompt does nothing at all until a key comes.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "host/web/web_host.h"
#include "platform/console.h"
#include "platform/picture.h"

namespace {

struct WebScreen {
    Picture picture;
    std::vector<uint32_t> rgba;  // the canvas's bytes R, G, B, A as little-endian words
    unsigned shownVersion = ~0u;
    bool shownCursor = false;
    int shownCursorRow = 0, shownCursorColumn = 0;
};
WebScreen screen;


}  // namespace

EM_JS(void, webPutPicture, (const uint32_t* rgba, int width, int height), {
    Module.page.showPicture(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
});

// The cursor's box in picture dots (left, top, width, height), or width 0
// for none; colour as 0xRRGGBB.
EM_JS(void, webPutCursor, (int left, int top, int width, int height, int rgb), {
    Module.page.showCursor(left, top, width, height, rgb);
});

namespace {

// The VGA underline cursor, as the window draws it: the two lowest dot rows
// of a 16-row cell, the lowest one of an 8-row cell.
void showCursor() {
    bool on = console.kind == ScreenKind::Text && console.lineInputActive &&
              console.cursorRow >= 1 && console.cursorRow <= console.rows &&
              console.cursorColumn >= 1 && console.cursorColumn <= console.columns;
    if (on == screen.shownCursor && (!on || (screen.shownCursorRow == console.cursorRow &&
                                             screen.shownCursorColumn == console.cursorColumn)))
        return;
    screen.shownCursor = on;
    screen.shownCursorRow = console.cursorRow;
    screen.shownCursorColumn = console.cursorColumn;
    if (!on) {
        webPutCursor(0, 0, 0, 0, 0);
        return;
    }
    int cellRows = screen.picture.height / console.rows;
    int cellWidth = screen.picture.width / console.columns;
    int firstLine = 14 * cellRows / 16, lastLine = 15 * cellRows / 16;
    webPutCursor((console.cursorColumn - 1) * cellWidth, (console.cursorRow - 1) * cellRows + firstLine,
                 cellWidth, lastLine - firstLine + 1, static_cast<int>(paletteRgb[console.color & 15]));
}

}  // namespace

// Kept out of line: the host's waits are rewound through their callers, and
// the picture's loops are not to pay for that.
__attribute__((noinline)) void webShowScreen() {
    renderScreen(screen.picture, false);
    size_t count = screen.picture.pixels.size();
    screen.rgba.resize(count);
    const uint32_t* rgb = screen.picture.pixels.data();
    uint32_t* out = screen.rgba.data();
    for (size_t i = 0; i < count; ++i) {
        uint32_t p = rgb[i];
        out[i] = 0xFF000000u | (p & 0x00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
    webPutPicture(out, screen.picture.width, screen.picture.height);
    screen.shownVersion = console.version;
    showCursor();
}

bool webScreenChanged() {
    if (screen.shownVersion != console.version) return true;
    bool on = console.kind == ScreenKind::Text && console.lineInputActive;
    if (on != screen.shownCursor) return true;
    return on && (screen.shownCursorRow != console.cursorRow || screen.shownCursorColumn != console.cursorColumn);
}
