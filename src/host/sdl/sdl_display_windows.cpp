// The display beneath the window on Windows: there is no X server to
// speak to directly, nor one that goes away under the game; SDL's own
// waits serve.
#include "host/sdl/sdl_display.h"

bool sdlX11Info(SDL_Window*, SDL_SysWMinfo&) { return false; }

void sdlFindDisplayConnection() {}

int sdlSleepOnDisplay(Uint32) { return -1; }

void sdlWatchDisplay() {}

bool sdlDisplayGone() { return false; }
