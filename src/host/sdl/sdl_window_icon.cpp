// The window's icon, set while the window is still hidden, so that the
// window manager and the task bar have it from the window's first moment.
// SDL hands a window manager one picture; on X11 the window also names
// every size it has in _NET_WM_ICON, so that each place can take the one
// that fits it rather than scaling the largest one down.
#include "host/sdl/sdl_window.h"

#include <SDL_syswm.h>

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "host/sdl/sdl_display.h"

namespace {

void setThroughSdl(const WindowIconPicture& picture) {
    std::vector<uint32_t> argb(picture.pixels, picture.pixels + picture.size * picture.size);
    for (uint32_t& pixel : argb) pixel |= 0xFF000000u;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), picture.size, picture.size, 32,
                                                              picture.size * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_SetWindowIcon(sdlWindow.window, surface);
    SDL_FreeSurface(surface);
}

void setEverySizeOnX11(const WindowIcon& icon) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!sdlX11Info(sdlWindow.window, info)) return;
    // Each picture as its width, its height and its pixels, 0xAARRGGBB in
    // a long each, as Xlib takes 32-bit properties.
    std::vector<long> values;
    for (int i = 0; i < icon.count; ++i) {
        const WindowIconPicture& picture = icon.pictures[i];
        values.push_back(picture.size);
        values.push_back(picture.size);
        for (int p = 0; p < picture.size * picture.size; ++p)
            values.push_back(static_cast<long>(0xFF000000u | picture.pixels[p]));
    }
    Display* display = info.info.x11.display;
    XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(values.data()), static_cast<int>(values.size()));
    XFlush(display);
#else
    (void)icon;
#endif
}

}  // namespace

void sdlSetWindowIcon() {
    const WindowIcon* icon = sdlWindow.icon;
    if (!icon || icon->count == 0) return;
    setThroughSdl(icon->pictures[icon->count - 1]);
    setEverySizeOnX11(*icon);
}
