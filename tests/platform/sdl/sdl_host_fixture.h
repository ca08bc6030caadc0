// The window host under test runs on SDL's dummy video driver, started once
// for the whole test program.
#pragma once
#include <cstdlib>

#include "platform/host.h"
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

// Every virtual stick a test plugged in goes out again, whatever index it
// has come to by now.
inline void unplugAllVirtualSticks() {
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    hostPollEvents();
}

// A gamepad SDL maps as a game controller: all the controller's axes and
// buttons, the left stick and A, B among them.
inline SDL_VirtualJoystickDesc virtualGamepad(const char* name) {
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    return desc;
}
