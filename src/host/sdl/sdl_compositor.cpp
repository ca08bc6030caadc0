// Tear-free frames on an X11 desktop.
//
// The window's frame buffer reaches the screen through the desktop's
// compositor, which shows a whole frame at each refresh and never a part of
// one. SDL asks X11 compositors to step aside for its windows, which lets a
// frame be written to the screen while it is being scanned out; this
// window asks them to stay, fullscreen too. Wayland composites every window
// in any case.
#include "host/sdl/sdl_window.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "host/sdl/sdl_display.h"

namespace {

// The values of _NET_WM_BYPASS_COMPOSITOR: 1 asks to bypass, 2 not to.
constexpr long keepCompositing = 2;

}  // namespace

void sdlPrepareCompositing() { SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0"); }

void sdlKeepCompositor() {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!sdlX11Info(sdlWindow.window, info)) return;
    Display* display = info.info.x11.display;
    Atom bypass = XInternAtom(display, "_NET_WM_BYPASS_COMPOSITOR", False);
    long value = keepCompositing;
    XChangeProperty(display, info.info.x11.window, bypass, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    XFlush(display);
#endif
}
