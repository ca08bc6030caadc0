// The display server beneath the window, where the host speaks to it
// itself rather than through SDL: the window's X11 details, the connection
// a wait may sleep on, and the server going away under the game.
#pragma once
#include <SDL.h>

struct SDL_SysWMinfo;

// --- sdl_display_wait.cpp ---

// Called by the host's parts that speak to the X server themselves: fills
// info for window and says whether it is an X11 window (false for none).
bool sdlX11Info(SDL_Window* window, SDL_SysWMinfo& info);
// Called by the host's start once the window is open: notes the display
// connection the waits may sleep on (on X11 only).
void sdlFindDisplayConnection();
// Called by the waits with a stick in use, after SDL has read everything
// the display sent: sleeps until the display sends something more (1) or
// the milliseconds are up (0). Returns -1 at once where the connection is
// not known, and SDL's own wait is to be used instead.
int sdlSleepOnDisplay(Uint32 milliseconds);

// --- sdl_display_loss.cpp ---

// Called by the host's start on the main thread, before SDL opens the
// display: a display that goes away ends the game with one line and status
// 1, what the player changed saved, on whichever thread Xlib finds it; and
// SDL's wake-up refused because the window has just gone ends nothing.
void sdlWatchDisplay();
// Called by hostExit: whether the display went away, so that nothing more
// is said to it.
bool sdlDisplayGone();
