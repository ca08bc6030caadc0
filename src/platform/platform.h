// The whole platform core.
#pragma once

// Called by the hosts at start and by tests between cases: the state of a
// freshly started program (empty 80 x 25 screen, empty key queue, random
// state 327680, joystick at rest).
void platformReset();

// Called by every host as the program ends, however it ends (the game's
// own end, a platform error, the window closed, a signal), before the
// host lets go: a demo being recorded gets its end and is closed. Returns
// the status to end with, which a playback that went wrong makes 1.
int platformEnd(int status);
