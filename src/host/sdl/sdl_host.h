// Starting the SDL2 window host. The game itself only sees host.h.
#pragma once

#include "options/window_start.h"

// Called by main before runGame: machine state as at program start, the
// glyphs, SDL, the window showing the empty 80 x 25 screen, the stick.
// Without a display it ends the program with a message and status 1.
// The game's main passes what its command line asks of the window: the
// window opens as the saved settings say, the request winning over them,
// and the program's end saves what the player changed. The tests pass
// nothing: a window of the default size, the player's settings neither
// read nor written.
void sdlHostStart(const WindowRequest* request = nullptr);

// Called by handlers that SDL or Xlib may call on any thread: whether this
// is the thread that started the host, the one the game's core runs on.
bool sdlOnMainThread();
