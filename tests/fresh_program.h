// What the tests that run whole games share: the machine and the game as a
// program finds them at its start.
#pragma once

#include "app/game_flow.h"
#include "host/headless/headless_host.h"

// One process runs many games here, and none may see what the last one
// left behind (a message still pending after an Esc at the entrance, say).
inline void freshProgram() {
    headlessReset();
    gameReset();
}
