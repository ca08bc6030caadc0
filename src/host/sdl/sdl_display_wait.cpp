// A wait's sleep on the display server's connection itself, for the waits
// with a stick in use: they wake every few milliseconds to read the stick,
// and SDL's own wait would read the display a dozen times at each wake
// although nothing came. On X11 the connection is watched directly, and
// SDL reads the display only when it has something to say.
#include "host/sdl/sdl_display.h"

#include <SDL_syswm.h>
#include <poll.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

#include "host/sdl/sdl_window.h"

namespace {

int connection = -1;  // the X connection's descriptor; -1 where not on X11

}  // namespace

bool sdlX11Info(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

void sdlFindDisplayConnection() {
    connection = -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (sdlX11Info(sdlWindow.window, info)) connection = ConnectionNumber(info.info.x11.display);
#endif
}

int sdlSleepOnDisplay(Uint32 milliseconds) {
    if (connection < 0) return -1;
    pollfd watched{connection, POLLIN, 0};
    // A connection that broke counts as something said: SDL's next read of
    // it finds out.
    return poll(&watched, 1, static_cast<int>(milliseconds)) > 0 ? 1 : 0;
}
