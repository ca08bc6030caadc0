// The window host under test runs on SDL's dummy video driver, started once
// for the whole test program.
#pragma once
#include <cstdlib>
#include <string>

#include "machine/host.h"
#include "machine/machine.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_input.h"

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

// A virtual device plugged in while the host runs, moved and pressed as a
// hand moves and presses a real one. It stays free of the test framework,
// since the window benchmark starts its host here too: plugIn and unplug
// report, the test asserts.
struct VirtualPad {
    int device = -1;                // SDL's index of it when plugged in
    SDL_Joystick* stick = nullptr;  // the stick the host took up, or our own
    SDL_Joystick* own = nullptr;    // a hold on it of our own, from attach

    // Empty once the host uses the device as its stick, else what failed.
    std::string plugIn(const SDL_VirtualJoystickDesc& desc) {
        device = SDL_JoystickAttachVirtualEx(&desc);
        if (device < 0) return std::string("SDL refused the device: ") + SDL_GetError();
        hostPollEvents();  // the device-added event
        if (!sdlInput.stick) return "the host took up no stick";
        stick = SDL_JoystickFromInstanceID(sdlInput.stickId);
        return stick ? "" : "SDL knows no stick by the host's id";
    }
    // Whether SDL let the device go; SDL_GetError says why not.
    bool unplug() {
        bool gone = pullOut();
        hostPollEvents();  // the device-removed event
        return gone;
    }
    // Plugged in by a hand with a hold of its own to move it by, also from
    // another thread; the host sees it at its next poll and may or may not
    // take it up.
    bool attach(const SDL_VirtualJoystickDesc& desc) {
        device = SDL_JoystickAttachVirtualEx(&desc);
        own = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
        stick = own;
        return own != nullptr;
    }
    // Pulled out, also from another thread: the host sees it at its next
    // poll. The index is looked up again, since devices pulled out before
    // move the later ones down.
    bool pullOut() {
        SDL_JoystickID id = stick ? SDL_JoystickInstanceID(stick) : -1;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) device = i;
        if (own) SDL_JoystickClose(own);
        own = nullptr;
        stick = nullptr;
        bool gone = SDL_JoystickDetachVirtual(device) == 0;
        device = -1;
        return gone;
    }
    void axis(int which, int value) { SDL_JoystickSetVirtualAxis(stick, which, static_cast<Sint16>(value)); }
    void button(int which, bool down) { SDL_JoystickSetVirtualButton(stick, which, down ? 1 : 0); }
};
