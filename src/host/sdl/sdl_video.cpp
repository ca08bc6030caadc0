// The window's showing: the current screen as a 4:3 picture, letterboxed
// and crisp, drawn by the graphics processor where there is one, else by
// the processor straight into the window's own pixels (sdl_video_gpu.cpp,
// sdl_video_cpu.cpp). Either way only what changed since the last showing
// is drawn anew: a blinking cursor is one cell, so a program waiting at the
// line input costs little.
#include "host/sdl/sdl_video.h"

#include <algorithm>

#include "host/sdl/sdl_pacing.h"
#include "host/sdl/sdl_window.h"
#include "machine/console.h"

namespace {

// The VGA cursor blinks every 16 frames at 70 Hz: about 114 ms on, 114 off.
constexpr Uint32 blinkHalfPeriod = 114;

// What the window shows from now on, for the polls to tell a change.
struct Presented {
    unsigned version = ~0u;
    bool cursor = false;
    int cursorRow = 0, cursorColumn = 0;
};
Presented presented;

bool cursorPhaseOn() { return machine.console.lineInputActive && (SDL_GetTicks() / blinkHalfPeriod) % 2 == 0; }

void recordPresented(bool cursor) {
    presented.version = machine.console.version;
    presented.cursor = cursor;
    presented.cursorRow = machine.console.cursorRow;
    presented.cursorColumn = machine.console.cursorColumn;
}

}  // namespace

SDL_Rect sdlPictureArea(int width, int height) {
    SDL_Rect area;
    area.w = std::max(1, std::min(width, height * 4 / 3));
    area.h = std::max(1, area.w * 3 / 4);
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

void sdlPresentNow() {
    if (!sdlWindow.window) return;
    bool cursor = cursorPhaseOn();
    if (sdlDrawing.renderer) {
        if (sdlRendererPresent(cursor)) {
            recordPresented(cursor);
            return;
        }
        sdlStopRenderer();
    }
    // Recorded only once the window had pixels to draw on, so that a
    // present that fails is tried again by the next poll.
    if (sdlCpuPresent(cursor)) recordPresented(cursor);
}

bool sdlPresentIfChanged() {
    bool cursorMoved = machine.console.lineInputActive && (presented.cursorRow != machine.console.cursorRow ||
                                                           presented.cursorColumn != machine.console.cursorColumn);
    unsigned shownBefore = presented.version;
    bool changed = shownBefore != machine.console.version;
    if (!changed && !sdlWindow.mustRedraw && presented.cursor == cursorPhaseOn() && !cursorMoved) return false;
    // A loop that redraws on every poll runs at the display's pace, as it
    // would behind a display that waits for its refresh.
    if (changed) sdlPaceFrame();
    sdlPresentNow();
    return presented.version != shownBefore;
}

Uint32 sdlMillisecondsToNextBlink(Uint32 fallback) {
    if (!machine.console.lineInputActive) return fallback;
    return blinkHalfPeriod - SDL_GetTicks() % blinkHalfPeriod;
}
