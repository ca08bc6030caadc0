// The display beneath the window on Windows: there is no X server to
// speak to directly, nor one that goes away under the game; SDL's own
// waits serve.
//
// After a console's Ctrl+C or close, though, the window is left for the
// process's end to take away, as a display that has gone would be: under
// Wine, destroying it then waits for ever, and the end, with the last
// screen's echo, must come all the same.
#include "host/sdl/sdl_display.h"

#include "host/sdl/sdl_signals.h"

bool sdlX11Info(SDL_Window*, SDL_SysWMinfo&) { return false; }

void sdlFindDisplayConnection() {}

int sdlSleepOnDisplay(Uint32) { return -1; }

void sdlWatchDisplay() {}

bool sdlDisplayGone() { return sdlConsoleEnded(); }
