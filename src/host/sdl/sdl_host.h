// Starting the SDL2 window host. The game itself only sees host.h.
#pragma once

// Called by main before runGame: platform state as at program start, the
// glyphs, SDL, the window showing the empty 80 x 25 screen, the stick.
// Without a display it ends the program with a message and status 1.
void sdlHostStart();
