// The whole platform core.
#pragma once

// Called by the hosts at start and by tests between cases: the state of a
// freshly started program (empty 80 x 25 screen, empty key queue, random
// state 327680, joystick at rest).
void platformReset();
