/* The display of the window tests, preloaded into the real game.
 *
 * WINDOW_TEST_REFRESH_HZ: the refresh rate the display reports. The game
 * shows its frames at the display's pace, and the X server of the tests
 * reports none (the game then assumes 60 Hz), so that thousands of frames
 * would take minutes.
 * WINDOW_TEST_FRAMES: a file that always holds the number of frames the
 * game has shown so far, whichever way it shows them.
 * WINDOW_TEST_LATE_WAKEUP: when set, each window that SDL has woken a wait
 * through gets one more of those wake-ups just after it is destroyed, as
 * when the server takes the window away before a wake-up sent a moment
 * earlier on SDL's other connection. */
#define _GNU_SOURCE
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

/* --- the refresh rate --- */

static void reportRate(int result, SDL_DisplayMode* mode) {
    const char* rate = getenv("WINDOW_TEST_REFRESH_HZ");
    if (result == 0 && mode && rate) mode->refresh_rate = atoi(rate);
}

/* The library's own function of the same name. */
#define REAL(function)                 \
    static __typeof__(&function) real; \
    if (!real) real = (__typeof__(&function))dlsym(RTLD_NEXT, #function)

int SDL_GetWindowDisplayMode(SDL_Window* window, SDL_DisplayMode* mode) {
    REAL(SDL_GetWindowDisplayMode);
    int result = real(window, mode);
    reportRate(result, mode);
    return result;
}

int SDL_GetCurrentDisplayMode(int display, SDL_DisplayMode* mode) {
    REAL(SDL_GetCurrentDisplayMode);
    int result = real(display, mode);
    reportRate(result, mode);
    return result;
}

int SDL_GetDesktopDisplayMode(int display, SDL_DisplayMode* mode) {
    REAL(SDL_GetDesktopDisplayMode);
    int result = real(display, mode);
    reportRate(result, mode);
    return result;
}

/* --- the frames --- */

static long frames;

/* SDL's frame buffer and OpenGL's software rasterizer put their pixels
 * through Xlib too, inside the calls counted below: those puts are not the
 * game's own bands. */
static int insideLibraryShowing;

static void countFrame(void) {
    static int file = -2;
    if (file == -2) {
        const char* path = getenv("WINDOW_TEST_FRAMES");
        file = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    ++frames;
    if (file < 0) return;
    char text[32];
    int length = snprintf(text, sizeof text, "%020ld\n", frames);
    if (pwrite(file, text, (size_t)length, 0) != length) fprintf(stderr, "display_shim: cannot write the count\n");
}

int SDL_UpdateWindowSurface(SDL_Window* window) {
    REAL(SDL_UpdateWindowSurface);
    ++insideLibraryShowing;
    int result = real(window);
    --insideLibraryShowing;
    countFrame();
    return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    REAL(SDL_UpdateWindowSurfaceRects);
    ++insideLibraryShowing;
    int result = real(window, rects, count);
    --insideLibraryShowing;
    countFrame();
    return result;
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    REAL(SDL_RenderPresent);
    ++insideLibraryShowing;
    real(renderer);
    --insideLibraryShowing;
    countFrame();
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    REAL(SDL_GL_SwapWindow);
    ++insideLibraryShowing;
    real(window);
    --insideLibraryShowing;
    countFrame();
}

/* The processor's way on X11 puts a frame into the window in bands, and
 * waits once at its end for the server to have it all: a frame is a wait
 * that follows pixels put. */
static int pixelsPut;

Bool XShmPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX, int srcY, int x, int y,
                  unsigned width, unsigned height, Bool sendEvent) {
    REAL(XShmPutImage);
    if (!insideLibraryShowing) pixelsPut = 1;
    return real(display, drawable, gc, image, srcX, srcY, x, y, width, height, sendEvent);
}

int XPutImage(Display* display, Drawable drawable, GC gc, XImage* image, int srcX, int srcY, int x, int y,
              unsigned width, unsigned height) {
    REAL(XPutImage);
    if (!insideLibraryShowing) pixelsPut = 1;
    return real(display, drawable, gc, image, srcX, srcY, x, y, width, height);
}

int XSync(Display* display, Bool discard) {
    REAL(XSync);
    int result = real(display, discard);
    if (pixelsPut) countFrame();
    pixelsPut = 0;
    return result;
}

/* --- a wake-up that comes too late --- */

static Display* wakeDisplay;
static Window wokenWindow;
static XEvent wakeEvent;

Status XSendEvent(Display* display, Window window, Bool propagate, long mask, XEvent* event) {
    REAL(XSendEvent);
    if (event->type == ClientMessage && window != DefaultRootWindow(display)) {
        wakeDisplay = display;
        wokenWindow = window;
        wakeEvent = *event;
    }
    return real(display, window, propagate, mask, event);
}

int XDestroyWindow(Display* display, Window window) {
    REAL(XDestroyWindow);
    int result = real(display, window);
    if (getenv("WINDOW_TEST_LATE_WAKEUP") && wakeDisplay && window == wokenWindow) {
        XSync(display, False);
        XSendEvent(wakeDisplay, window, False, NoEventMask, &wakeEvent);
        XFlush(wakeDisplay);
    }
    return result;
}
