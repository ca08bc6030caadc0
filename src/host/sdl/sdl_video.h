// The two ways the window is drawn: by the graphics processor's renderer
// where the hardware runs one (sdl_video_gpu.cpp), else by the processor
// straight into the window's own pixels (sdl_video_cpu.cpp), the same
// picture either way. sdl_video.cpp takes one of them at each showing and
// tells when the screen needs showing again.
#pragma once
#include <SDL.h>

#include <vector>

#include "display/picture_changes.h"
#include "display/picture_scale.h"

struct SdlDrawing {
    // What the window shows, and where: the picture's 4:3 area in the
    // window, its scaling on the processor's path, the window surface it
    // was drawn on.
    ShownScreen shown;
    SDL_Rect area{};
    ScaleAxis across, down;
    SDL_Surface* surface = nullptr;
    // The window rectangles the last showing sent (tests and benchmark).
    std::vector<SDL_Rect> sent;
    // The graphics processor's renderer, while its path is taken.
    SDL_Renderer* renderer = nullptr;
};
inline SdlDrawing sdlDrawing;

// --- sdl_video.cpp ---

// Called by the host's start, hostPresent and sdlPresentIfChanged: draws
// the current screen into the window now.
void sdlPresentNow();
// Called by the polls and the waits: presents when the screen changed, the
// cursor blinked or the window needs drawing again. Returns whether the
// window now shows a new picture of the screen (more than the cursor's
// blink), which the polls' rest counts.
bool sdlPresentIfChanged();
// Called by the waits: milliseconds until the line-input cursor next
// changes, or fallback when no cursor blinks.
Uint32 sdlMillisecondsToNextBlink(Uint32 fallback);
// Called by both ways of drawing: the largest 4:3 rectangle in the
// middle of a window of width x height pixels.
SDL_Rect sdlPictureArea(int width, int height);

// --- sdl_video_cpu.cpp ---

// Called by sdlPresentNow: draws what changed since the last showing
// (everything after mustRedraw) straight into the window's own pixels and
// sends only that to the display. Returns false when the window has no
// pixels to draw on, so that the next poll tries again.
bool sdlCpuPresent(bool showCursor);

// Called by sdlOpenWindow once the window is shown: whether the
// processor has pixels to draw on (the X11 window itself, or SDL's frame
// buffer).
bool sdlCpuCanDraw();

// --- sdl_video_x11.cpp (sdl_video_no_x11.cpp where there is no X11) ---

// On X11 the processor's picture goes to the window a band of rows at a
// time through two small buffers, as the X server holds the window's
// pixels already: SDL's frame buffer would keep a second copy of them all,
// 32 MB at 4K. A band's rows are as wide as the area drawn, rows of them
// at most, pitch bytes apart; they begin start bytes into buffer index,
// and pixels is where the picture area's left pixel of the first row
// would be.
struct SdlBand {
    uint8_t* pixels = nullptr;
    int rows = 0, pitch = 0;
    int index = 0;
    size_t start = 0;
    size_t left = 0;           // the bytes before the area's in a row of the picture area
    int shift = 0, width = 0;  // the pixels before the area's in each row; its width
};
struct SdlBandWindow {
    int width = 0, height = 0;
    uint32_t palette[16];  // the 16 colours in the window's pixel layout
    uint32_t black;
};
// Called by sdlCpuPresent at every showing before anything else, and by
// sdlCpuCanDraw: whether the window is drawn band by band (an X11 window
// of 4-byte pixels); if so fills window. Made ready once for each window.
bool sdlBandsTaken(SdlBandWindow& window);
// Called by sdlCpuPresent when they are: buffers that hold at least a row
// of a picture area areaWidth pixels wide. Returns false when there are
// none.
bool sdlBandsFor(int areaWidth);
// Called by sdlCpuPresent: the window rectangle r painted in colour.
void sdlBandsFill(const SDL_Rect& r, uint32_t colour);
// Called by sdlCpuPresent before each band it draws of the area columns
// x .. x + width - 1, window column windowX on: room in the buffer after
// the bands before it, or else in the other buffer once the X server has
// read it.
SdlBand sdlNextBand(int x, int width, int windowX);
// Called by sdlCpuPresent for each band drawn: its first rows rows (which
// are then taken) to the window at windowX, windowY.
void sdlPutBand(const SdlBand& band, int rows, int windowX, int windowY);
// Called by sdlCpuPresent once a showing is all sent: returns when the X
// server has it all.
void sdlBandsDone();
// Called by sdlCloseWindow: the buffers and the X server's hold on them go.
void sdlBandsClose();

// --- sdl_video_gpu.cpp ---

// Called by the window's opening, before it is shown: takes the graphics
// processor's path when SDL offers a renderer that the graphics hardware
// runs (not a software rasterizer), or any renderer when forced. Returns
// whether it did; when it did not, nothing of it is left.
bool sdlStartRenderer(bool forced);
// Called by sdlPresentNow on that path: uploads what changed into the
// picture texture and lets the renderer scale it into the window, with
// the processor path's crisp rule. Returns false when the renderer fails.
bool sdlRendererPresent(bool showCursor);
// Called by sdlPresentNow when the renderer failed: it goes, and the
// processor draws from now on.
void sdlStopRenderer();
