// The window: the current screen as a 4:3 picture, letterboxed and crisp,
// drawn by the graphics processor where there is one, else by the
// processor straight into the window's own pixels (sdl_video_gpu.cpp,
// sdl_video_cpu.cpp). Either way only what changed since the last showing
// is drawn anew: a blinking cursor is one cell, so a program waiting at the
// line input costs little.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/console.h"
#include "host/sdl/sdl_host_internal.h"

namespace {

// The VGA cursor blinks every 16 frames at 70 Hz: about 114 ms on, 114 off.
constexpr Uint32 blinkHalfPeriod = 114;
constexpr int fallbackRefreshRate = 60;

// --- the way of drawing ---

enum class DrawingWay { Choose, Processor, GraphicsProcessor };

// IRRGARTEN_RENDER=cpu or gpu forces one way: for tests, and for players
// whose graphics driver misbehaves.
DrawingWay askedWay() {
    const char* asked = std::getenv("IRRGARTEN_RENDER");
    if (!asked || !*asked) return DrawingWay::Choose;
    if (std::strcmp(asked, "cpu") == 0) return DrawingWay::Processor;
    if (std::strcmp(asked, "gpu") == 0) return DrawingWay::GraphicsProcessor;
    std::fprintf(stderr, "irrgarten: IRRGARTEN_RENDER is cpu or gpu, not \"%s\"; the game chooses itself.\n", asked);
    return DrawingWay::Choose;
}

// Whether the machine has graphics hardware at all. Without it the only
// renderer is a software rasterizer, which costs more than drawing
// ourselves, and loading it to find that out would cost start-up time and
// memory for nothing.
bool graphicsHardwarePresent() {
#if defined(__linux__)
    const char* devices[] = {"/dev/dri/renderD128", "/dev/dri/card0", "/dev/nvidia0"};
    struct stat found;
    for (const char* device : devices)
        if (stat(device, &found) == 0) return true;
    return false;
#else
    return true;
#endif
}

bool cursorPhaseOn() {
    return machine.console.lineInputActive && (SDL_GetTicks() / blinkHalfPeriod) % 2 == 0;
}

// What the window shows from now on, for the polls to tell a change.
void recordPresented(bool cursor) {
    sdl.presentedVersion = machine.console.version;
    sdl.presentedCursor = cursor;
    sdl.presentedCursorRow = machine.console.cursorRow;
    sdl.presentedCursorColumn = machine.console.cursorColumn;
}

}  // namespace

// --- window ---

SDL_Rect sdlPictureArea(int width, int height) {
    SDL_Rect area;
    area.w = std::max(1, std::min(width, height * 4 / 3));
    area.h = std::max(1, area.w * 3 / 4);
    area.x = (width - area.w) / 2;
    area.y = (height - area.h) / 2;
    return area;
}

bool sdlOpenWindow(const WindowStart& start, std::string& message) {
    // On the processor's path the window's frame buffer is written
    // directly; SDL would otherwise put an accelerated renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    DrawingWay way = askedWay();
    bool tryRenderer = way == DrawingWay::GraphicsProcessor ||
                       (way == DrawingWay::Choose && graphicsHardwarePresent());
    sdlPrepareCompositing();
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    // Fullscreen from the start; SDL keeps the size for leaving it.
    if (start.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window made for OpenGL from the start, so that the renderer need
    // not make it again; a video driver without OpenGL gets a plain one.
    if (tryRenderer)
        sdl.window = SDL_CreateWindow("Irrgarten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                      start.height, flags | SDL_WINDOW_OPENGL);
    if (!sdl.window)
        sdl.window = SDL_CreateWindow("Irrgarten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                      start.height, flags);
    if (sdl.window) {
        if (tryRenderer) sdlStartRenderer(way == DrawingWay::GraphicsProcessor);
        sdlKeepCompositor();
        SDL_ShowWindow(sdl.window);
    }
    if (!sdl.window || (!sdl.renderer && !SDL_GetWindowSurface(sdl.window))) {
        message = sdlNoWindowMessage();
        return false;
    }
    SDL_SetWindowMinimumSize(sdl.window, smallestWidth, smallestHeight);
    return true;
}

std::string sdlNoWindowMessage() {
    return std::string("irrgarten: cannot open a window: ") + SDL_GetError() +
           ". A graphical display (X11 or Wayland) is needed.";
}

void sdlToggleFullscreen() {
    bool full = SDL_GetWindowFlags(sdl.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(sdl.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    sdl.mustRedraw = true;
}

// --- presenting ---

void sdlPresentNow() {
    if (!sdl.window) return;
    bool cursor = cursorPhaseOn();
    if (sdl.renderer) {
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

void sdlPresentIfChanged() {
    bool cursorMoved = machine.console.lineInputActive && (sdl.presentedCursorRow != machine.console.cursorRow ||
                                                   sdl.presentedCursorColumn != machine.console.cursorColumn);
    bool changed = sdl.presentedVersion != machine.console.version;
    if (!changed && !sdl.mustRedraw && sdl.presentedCursor == cursorPhaseOn() && !cursorMoved)
        return;
    // A loop that redraws on every poll runs at the display's pace, as it
    // would behind a display that waits for its refresh.
    if (changed) sdlPaceFrame();
    sdlPresentNow();
}

Uint64 sdlFrameWait(Uint64 now, Uint64& due, Uint64 period) {
    if (due == 0 || now >= due + period) {
        due = now + period;
        return 0;
    }
    Uint64 wait = now < due ? due - now : 0;
    due += period;
    return wait;
}

// The display's refresh period exactly (16.67 ms at 60 Hz, not 16), so that
// frames neither pile up nor skip a refresh.
void sdlPaceFrame() {
    if (sdl.asFastAsPossible) return;
    SDL_DisplayMode mode;
    int rate = fallbackRefreshRate;
    if (sdl.window && SDL_GetWindowDisplayMode(sdl.window, &mode) == 0 && mode.refresh_rate > 0)
        rate = mode.refresh_rate;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 wait = sdlFrameWait(SDL_GetPerformanceCounter(), sdl.nextFrameDue, frequency / static_cast<Uint64>(rate));
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency));
}

Uint32 sdlMillisecondsToNextBlink(Uint32 fallback) {
    if (!machine.console.lineInputActive) return fallback;
    return blinkHalfPeriod - SDL_GetTicks() % blinkHalfPeriod;
}
