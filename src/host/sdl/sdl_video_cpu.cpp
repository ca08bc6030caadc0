// The window drawn by the processor: the picture scaled straight from the
// page (or the text cells) into the window's own pixels, and only what
// changed sent to the display. No graphics driver is loaded for it. On
// X11 the pixels go to the window band by band (sdl_video_x11.cpp); else
// into SDL's frame buffer for the window.
#include "host/sdl/sdl_video.h"

#include <algorithm>

#include "host/sdl/sdl_window.h"

namespace {

// Drawn into where the window's pixels are not 4 bytes, then converted.
SDL_Surface* staging = nullptr;

// --- where the picture goes ---

// Whether the picture now lies elsewhere in the window, is scaled
// otherwise or goes to another surface (none for the bands): then all of
// it is drawn again.
bool placePicture(int width, int height, SDL_Surface* window) {
    SDL_Rect area = sdlPictureArea(width, height);
    const SDL_Rect& was = sdlDrawing.area;
    ScaleAxis& across = sdlDrawing.across;
    ScaleAxis& down = sdlDrawing.down;
    bool moved = window != sdlDrawing.surface || area.x != was.x || area.y != was.y || area.w != was.w ||
                 area.h != was.h || across.pictureLength != pictureWidth() || down.pictureLength != pictureHeight();
    sdlDrawing.surface = window;
    sdlDrawing.area = area;
    if (across.pictureLength != pictureWidth() || across.windowLength != area.w)
        scaleAxis(across, pictureWidth(), area.w);
    if (down.pictureLength != pictureHeight() || down.windowLength != area.h) scaleAxis(down, pictureHeight(), area.h);
    return moved;
}

// --- what is drawn into ---

// The window's own pixels when they are 4 bytes each (as good as every
// display today), with the 16 colours in their layout; otherwise a
// surface of the area's size, converted into the window as it is sent.
struct DrawTarget {
    uint8_t* area;  // the picture area's top left pixel
    int pitch;
    uint32_t palette[16];
};

bool prepareStaging(const SDL_Surface* window) {
    if (window->format->BytesPerPixel == 4) return true;
    if (staging && staging->w == sdlDrawing.area.w && staging->h == sdlDrawing.area.h) return true;
    if (staging) SDL_FreeSurface(staging);
    staging = SDL_CreateRGBSurfaceWithFormat(0, sdlDrawing.area.w, sdlDrawing.area.h, 32, SDL_PIXELFORMAT_RGB888);
    return staging != nullptr;
}

DrawTarget drawTarget(SDL_Surface* window) {
    DrawTarget target;
    SDL_Surface* into = window->format->BytesPerPixel == 4 ? window : staging;
    int x = into == window ? sdlDrawing.area.x : 0, y = into == window ? sdlDrawing.area.y : 0;
    target.area = static_cast<uint8_t*>(into->pixels) + y * into->pitch + x * 4;
    target.pitch = into->pitch;
    for (int i = 0; i < 16; ++i) {
        uint32_t rgb = paletteRgb[i];
        target.palette[i] = SDL_MapRGB(into->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                                       static_cast<Uint8>(rgb));
    }
    return target;
}

// --- drawing ---

// The black bars beside or above and below the picture, in a window of
// width x height pixels; some may be empty.
struct Bars {
    SDL_Rect bars[4];
};
Bars barsOf(int width, int height) {
    const SDL_Rect& a = sdlDrawing.area;
    return Bars{{{0, 0, width, a.y},
                 {0, a.y + a.h, width, height - a.y - a.h},
                 {0, a.y, a.x, a.h},
                 {a.x + a.w, a.y, width - a.x - a.w, a.h}}};
}

void paintBars(SDL_Surface* window) {
    Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    for (const SDL_Rect& bar : barsOf(window->w, window->h).bars)
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(window, &bar, black);
}

// Draws the changed areas (picture dots) and notes the window rectangles
// they cover in sdlDrawing.sent.
void drawChanges(SDL_Surface* window, const DotRect* changed, int count, bool showCursor) {
    DrawTarget target = drawTarget(window);
    PictureRows rows;
    for (int i = 0; i < count; ++i) {
        DotRect pixels = windowPixelsOf(sdlDrawing.across, sdlDrawing.down, changed[i]);
        if (pixels.width == 0) continue;
        scalePictureInto(rows, sdlDrawing.across, sdlDrawing.down, pixels, showCursor, target.palette, target.area,
                         target.pitch);
        SDL_Rect r{pixels.x, pixels.y, pixels.width, pixels.height};
        if (staging && window->format->BytesPerPixel != 4) {
            SDL_Rect to{sdlDrawing.area.x + r.x, sdlDrawing.area.y + r.y, r.w, r.h};
            SDL_BlitSurface(staging, &r, window, &to);
        }
        sdlDrawing.sent.push_back(SDL_Rect{sdlDrawing.area.x + r.x, sdlDrawing.area.y + r.y, r.w, r.h});
    }
}

// --- band by band ---

// The changed area's window pixels, drawn and sent a band at a time.
void sendInBands(const DotRect& pixels, PictureRows& rows, bool showCursor, const uint32_t palette[16]) {
    for (int top = pixels.y; top < pixels.y + pixels.height;) {
        SdlBand band = sdlNextBand(pixels.x, pixels.width, sdlDrawing.area.x + pixels.x);
        int count = std::min(band.rows, pixels.y + pixels.height - top);
        scalePictureBandInto(rows, sdlDrawing.across, sdlDrawing.down, DotRect{pixels.x, top, pixels.width, count},
                             showCursor, palette, band.pixels, band.pitch);
        sdlPutBand(band, count, sdlDrawing.area.x + pixels.x, sdlDrawing.area.y + top);
        top += count;
    }
}

// The same showing as into SDL's frame buffer below, the bars painted by
// the X server.
bool presentInBands(const SdlBandWindow& window, bool showCursor) {
    bool whole = placePicture(window.width, window.height, nullptr) || sdlWindow.mustRedraw;
    if (!sdlBandsFor(sdlDrawing.area.w)) return false;
    if (whole) sdlDrawing.shown.valid = false;
    DotRect changed[maxChangedAreas];
    int count = changedAreas(sdlDrawing.shown, showCursor, changed);
    sdlDrawing.sent.clear();
    if (whole)
        for (const SDL_Rect& bar : barsOf(window.width, window.height).bars)
            if (bar.w > 0 && bar.h > 0) sdlBandsFill(bar, window.black);
    PictureRows rows;
    for (int i = 0; i < count; ++i) {
        DotRect pixels = windowPixelsOf(sdlDrawing.across, sdlDrawing.down, changed[i]);
        if (pixels.width == 0) continue;
        sendInBands(pixels, rows, showCursor, window.palette);
        sdlDrawing.sent.push_back(
            SDL_Rect{sdlDrawing.area.x + pixels.x, sdlDrawing.area.y + pixels.y, pixels.width, pixels.height});
    }
    sdlBandsDone();
    sdlWindow.mustRedraw = false;
    if (whole) sdlDrawing.sent.assign(1, SDL_Rect{0, 0, window.width, window.height});
    return true;
}

}  // namespace

bool sdlCpuCanDraw() {
    SdlBandWindow bands;
    return sdlBandsTaken(bands) || SDL_GetWindowSurface(sdlWindow.window);
}

bool sdlCpuPresent(bool showCursor) {
    SdlBandWindow bands;
    if (sdlBandsTaken(bands)) return presentInBands(bands, showCursor);
    SDL_Surface* window = SDL_GetWindowSurface(sdlWindow.window);
    if (!window) return false;
    bool whole = placePicture(window->w, window->h, window) || sdlWindow.mustRedraw;
    if (!prepareStaging(window)) return false;
    if (whole) sdlDrawing.shown.valid = false;
    DotRect changed[maxChangedAreas];
    int count = changedAreas(sdlDrawing.shown, showCursor, changed);
    sdlDrawing.sent.clear();
    if (SDL_MUSTLOCK(window) && SDL_LockSurface(window) != 0) {
        sdlDrawing.shown.valid = false;
        return false;
    }
    // The black bars beside the picture stay as they are in the window's
    // own buffer; they are painted again only when it may have lost them.
    if (whole) paintBars(window);
    drawChanges(window, changed, count, showCursor);
    if (SDL_MUSTLOCK(window)) SDL_UnlockSurface(window);
    sdlWindow.mustRedraw = false;
    if (whole) {
        sdlDrawing.sent.assign(1, SDL_Rect{0, 0, window->w, window->h});
        SDL_UpdateWindowSurface(sdlWindow.window);
    } else if (!sdlDrawing.sent.empty()) {
        const std::vector<SDL_Rect>& sent = sdlDrawing.sent;
        SDL_UpdateWindowSurfaceRects(sdlWindow.window, sent.data(), static_cast<int>(sent.size()));
    }
    return true;
}
