// The window: the current screen as a 4:3 picture, letterboxed and crisp.
//
// The picture is scaled here and written into the window's own frame
// buffer, not drawn through an accelerated renderer: a blinking cursor then
// is scaled and shown in its own cell only, so a program waiting at the line
// input costs little (the text picture itself is still rebuilt, under a
// millisecond), and no graphics driver is loaded into the game.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/console.h"
#include "host/sdl/sdl_host_internal.h"

namespace {

constexpr int baseWidth = 640, baseHeight = 480;
// The VGA cursor blinks every 16 frames at 70 Hz: about 114 ms on, 114 off.
constexpr Uint32 blinkHalfPeriod = 114;
constexpr int fallbackRefreshRate = 60;

// --- window size ---

// The largest multiple of 640 x 480 that fits the desktop.
void defaultWindowSize(int& width, int& height) {
    SDL_Rect usable;
    int factor = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        factor = std::max(1, std::min(usable.w / baseWidth, usable.h / baseHeight));
    width = baseWidth * factor;
    height = baseHeight * factor;
}

// The largest 4:3 rectangle in the middle of the window.
SDL_Rect pictureArea(const SDL_Surface* window) {
    SDL_Rect area;
    area.w = std::max(1, std::min(window->w, window->h * 4 / 3));
    area.h = std::max(1, area.w * 3 / 4);
    area.x = (window->w - area.w) / 2;
    area.y = (window->h - area.h) / 2;
    return area;
}

bool cursorPhaseOn() {
    return console.lineInputActive && (SDL_GetTicks() / blinkHalfPeriod) % 2 == 0;
}

// --- scaling ---

// Fills axis for a picture length shown over a window length: whole-number
// enlargement by repetition, then a smooth step down to the window length.
void scaleAxis(ScaleAxis& axis, int pictureLength, int windowLength) {
    axis.pictureLength = pictureLength;
    axis.windowLength = windowLength;
    axis.first.assign(windowLength, 0);
    axis.weight.assign(windowLength, 0);
    int factor = std::max(1, (windowLength + pictureLength - 1) / pictureLength);
    int enlarged = pictureLength * factor;
    for (int i = 0; i < windowLength; ++i) {
        // The window pixel's centre on the enlarged picture, in its texels.
        float u = (static_cast<float>(i) + 0.5f) * static_cast<float>(enlarged) /
                      static_cast<float>(windowLength) - 0.5f;
        int texel = static_cast<int>(std::floor(u));
        float fraction = u - static_cast<float>(texel);
        int left = std::clamp(texel, 0, enlarged - 1), right = std::clamp(texel + 1, 0, enlarged - 1);
        int dotLeft = left / factor, dotRight = right / factor;
        axis.first[i] = dotLeft;
        axis.weight[i] = dotLeft == dotRight ? 0 : static_cast<int>(std::lround(fraction * 256.0f));
        if (axis.weight[i] == 256) {
            axis.first[i] = dotRight;
            axis.weight[i] = 0;
        }
    }
}

// a and b mixed, weight of b out of 256, per 0xRRGGBB channel.
uint32_t mix(uint32_t a, uint32_t b, int weight) {
    uint32_t keep = 256 - weight, take = weight;
    uint32_t redBlue = (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * take) >> 8) & 0xFF00FF;
    uint32_t green = (((a & 0x00FF00) * keep + (b & 0x00FF00) * take) >> 8) & 0x00FF00;
    return redBlue | green;
}

uint32_t sampleRow(const uint32_t* row, int x) {
    int first = sdl.across.first[x];
    int weight = sdl.across.weight[x];
    return weight == 0 ? row[first] : mix(row[first], row[first + 1], weight);
}

// A picture row widened to the canvas, over the columns x0 .. x1 - 1;
// source is the row of the picture it was made from, -1 for none yet.
struct WideRow {
    int source = -1;
    std::vector<uint32_t> pixels;
};

void widen(WideRow& wide, int pictureRow, int x0, int x1) {
    const uint32_t* row = sdl.frame.pixels.data() + pictureRow * sdl.frame.width;
    wide.pixels.resize(static_cast<size_t>(sdl.canvas->w));
    for (int x = x0; x < x1; ++x) wide.pixels[x] = sampleRow(row, x);
    wide.source = pictureRow;
}

// Scales the picture into the canvas over the rectangle r (canvas
// coordinates). Each picture row is widened once, and a canvas row is a
// copy of one widened row or a mix of two neighbours: most canvas rows need
// no mixing at all, since the enlargement repeats every picture row.
void scaleInto(const SDL_Rect& r) {
    static WideRow upper, lower;
    upper.source = lower.source = -1;
    auto* canvas = static_cast<uint8_t*>(sdl.canvas->pixels);
    for (int y = r.y; y < r.y + r.h; ++y) {
        auto* out = reinterpret_cast<uint32_t*>(canvas + y * sdl.canvas->pitch);
        int first = sdl.down.first[y];
        int weight = sdl.down.weight[y];
        if (upper.source != first) {
            if (lower.source == first)
                std::swap(upper, lower);
            else
                widen(upper, first, r.x, r.x + r.w);
        }
        if (weight == 0) {
            std::copy(upper.pixels.begin() + r.x, upper.pixels.begin() + r.x + r.w, out + r.x);
            continue;
        }
        if (lower.source != first + 1) widen(lower, first + 1, r.x, r.x + r.w);
        for (int x = r.x; x < r.x + r.w; ++x) out[x] = mix(upper.pixels[x], lower.pixels[x], weight);
    }
}

// Returns false when there is nothing to draw into; sets moved when the
// picture's place or size in the window changed.
bool prepareCanvas(const SDL_Surface* window, bool& moved) {
    SDL_Rect area = pictureArea(window);
    moved = area.x != sdl.area.x || area.y != sdl.area.y || area.w != sdl.area.w ||
            area.h != sdl.area.h || sdl.across.pictureLength != sdl.frame.width ||
            sdl.down.pictureLength != sdl.frame.height;
    if (!sdl.canvas || sdl.canvas->w != area.w || sdl.canvas->h != area.h) {
        if (sdl.canvas) SDL_FreeSurface(sdl.canvas);
        sdl.canvas = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGB888);
        if (!sdl.canvas) return false;
    }
    sdl.area = area;
    if (sdl.across.pictureLength != sdl.frame.width || sdl.across.windowLength != area.w)
        scaleAxis(sdl.across, sdl.frame.width, area.w);
    if (sdl.down.pictureLength != sdl.frame.height || sdl.down.windowLength != area.h)
        scaleAxis(sdl.down, sdl.frame.height, area.h);
    return true;
}

// The canvas pixels that show the line-input cursor's cell, with two pixels
// of margin for the smooth step.
SDL_Rect cursorCellOnCanvas() {
    int cellWidth = sdl.frame.width / console.columns;
    int cellHeight = sdl.frame.height / console.rows;
    int left = (console.cursorColumn - 1) * cellWidth, top = (console.cursorRow - 1) * cellHeight;
    auto toCanvas = [](int dot, int pictureLength, int canvasLength) {
        return static_cast<int>(static_cast<long>(dot) * canvasLength / pictureLength);
    };
    int x0 = std::max(0, toCanvas(left, sdl.frame.width, sdl.canvas->w) - 2);
    int x1 = std::min(sdl.canvas->w, toCanvas(left + cellWidth, sdl.frame.width, sdl.canvas->w) + 2);
    int y0 = std::max(0, toCanvas(top, sdl.frame.height, sdl.canvas->h) - 2);
    int y1 = std::min(sdl.canvas->h, toCanvas(top + cellHeight, sdl.frame.height, sdl.canvas->h) + 2);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// What the window shows from now on, for the polls to tell a change.
void recordPresented(bool cursor) {
    sdl.presentedVersion = console.version;
    sdl.presentedCursor = cursor;
    sdl.presentedCursorRow = console.cursorRow;
    sdl.presentedCursorColumn = console.cursorColumn;
}

// Copies the rectangle r of the canvas into the window and shows it.
void showCanvasPart(SDL_Surface* window, SDL_Rect r) {
    SDL_Rect target{sdl.area.x + r.x, sdl.area.y + r.y, r.w, r.h};
    SDL_BlitSurface(sdl.canvas, &r, window, &target);
    SDL_UpdateWindowSurfaceRects(sdl.window, &target, 1);
}

}  // namespace

// --- window ---

bool sdlOpenWindow(std::string& message) {
    // The window's frame buffer is written directly; SDL would otherwise
    // put an accelerated renderer behind it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    int width, height;
    defaultWindowSize(width, height);
    sdlPrepareCompositing();
    sdl.window = SDL_CreateWindow("Irrgarten", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (sdl.window) {
        sdlKeepCompositor();
        SDL_ShowWindow(sdl.window);
    }
    if (!sdl.window || !SDL_GetWindowSurface(sdl.window)) {
        message = sdlNoWindowMessage();
        return false;
    }
    SDL_SetWindowMinimumSize(sdl.window, 320, 240);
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
    SDL_Surface* window = SDL_GetWindowSurface(sdl.window);
    if (!window) return;
    bool cursor = cursorPhaseOn();
    // Only a blink: the rest of the window already shows this screen.
    bool onlyCursor = !sdl.mustRedraw && sdl.presentedVersion == console.version &&
                      console.kind == ScreenKind::Text && sdl.presentedCursor != cursor &&
                      sdl.presentedCursorRow == console.cursorRow &&
                      sdl.presentedCursorColumn == console.cursorColumn;
    renderScreen(sdl.frame, cursor);
    bool moved = false;
    // Recorded only once there is a canvas to draw on, so that a present
    // that fails is tried again by the next poll.
    if (!prepareCanvas(window, moved)) return;
    recordPresented(cursor);
    if (onlyCursor && !moved) {
        SDL_Rect cell = cursorCellOnCanvas();
        scaleInto(cell);
        showCanvasPart(window, cell);
        return;
    }
    // The black bars beside the picture stay as they are in the window's
    // own buffer; they are painted again only when it may have lost them.
    if (sdl.mustRedraw || moved) SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, 0, 0, 0));
    sdl.mustRedraw = false;
    SDL_Rect all{0, 0, sdl.canvas->w, sdl.canvas->h};
    scaleInto(all);
    SDL_Rect target{sdl.area.x, sdl.area.y, all.w, all.h};
    SDL_BlitSurface(sdl.canvas, &all, window, &target);
    SDL_UpdateWindowSurface(sdl.window);
}

void sdlPresentIfChanged() {
    bool cursorMoved = console.lineInputActive && (sdl.presentedCursorRow != console.cursorRow ||
                                                   sdl.presentedCursorColumn != console.cursorColumn);
    bool changed = sdl.presentedVersion != console.version;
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
    if (!console.lineInputActive) return fallback;
    return blinkHalfPeriod - SDL_GetTicks() % blinkHalfPeriod;
}
