// The window host under test runs on SDL's dummy video driver, started once
// for the whole test program.
#pragma once
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl_host.h"
#include "platform/sdl_host_internal.h"

inline void startTestHost() {
    static bool started = false;
    if (started) return;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    sdlHostStart();
    started = true;
}
