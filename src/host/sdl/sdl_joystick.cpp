// The first joystick or gamepad plugged in, as the game's joystick A.
#include "host/common/input_mapping.h"
#include "platform/joystick.h"
#include "host/sdl/sdl_host_internal.h"

namespace {

// Our button numbers: 0 = joystick A's button 1 ("Knopf A"), 1 = its
// button 2 ("Knopf B").
constexpr int buttonA = 0, buttonB = 1;

// A game controller always comes with its joystick.
bool inUse() { return sdl.stick != nullptr; }

// Whether an event comes from the stick in use while it is still plugged
// in: SDL recentres a stick as it goes away, and the game is to keep the
// last real reading instead. SDL numbers its devices from 0, and stickId is
// -1 while none is in use.
bool fromStickInUse(SDL_JoystickID which) {
    return which == sdl.stickId && SDL_JoystickGetAttached(sdl.stick);
}

// --- readings ---

void takeCurrentReadings() {
    if (sdl.pad) {
        joystickSetAxis(0, sdlAxisReading(SDL_GameControllerGetAxis(sdl.pad, SDL_CONTROLLER_AXIS_LEFTX)));
        joystickSetAxis(1, sdlAxisReading(SDL_GameControllerGetAxis(sdl.pad, SDL_CONTROLLER_AXIS_LEFTY)));
        joystickSetButton(buttonA, SDL_GameControllerGetButton(sdl.pad, SDL_CONTROLLER_BUTTON_A));
        joystickSetButton(buttonB, SDL_GameControllerGetButton(sdl.pad, SDL_CONTROLLER_BUTTON_B));
        return;
    }
    for (int axis = 0; axis < 2 && axis < SDL_JoystickNumAxes(sdl.stick); ++axis)
        joystickSetAxis(axis, sdlAxisReading(SDL_JoystickGetAxis(sdl.stick, axis)));
    for (int button = 0; button < 2 && button < SDL_JoystickNumButtons(sdl.stick); ++button)
        joystickSetButton(button, SDL_JoystickGetButton(sdl.stick, button));
}

bool openDevice(int index) {
    if (SDL_IsGameController(index)) sdl.pad = SDL_GameControllerOpen(index);
    // A controller SDL cannot map still works as a plain joystick.
    sdl.stick = sdl.pad ? SDL_GameControllerGetJoystick(sdl.pad) : SDL_JoystickOpen(index);
    if (!sdl.stick) return false;
    sdl.stickId = SDL_JoystickInstanceID(sdl.stick);
    takeCurrentReadings();
    return true;
}

// --- events of the stick in use ---

bool handlePadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION:
        if (!fromStickInUse(event.caxis.which)) return true;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) joystickSetAxis(0, sdlAxisReading(event.caxis.value));
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) joystickSetAxis(1, sdlAxisReading(event.caxis.value));
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        if (!fromStickInUse(event.cbutton.which)) return true;
        bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_A) joystickSetButton(buttonA, down);
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_B) joystickSetButton(buttonB, down);
        return true;
    }
    default: return false;
    }
}

bool handlePlainStickEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYAXISMOTION:
        // A game controller's raw axes are read through its mapping instead.
        if (sdl.pad || !fromStickInUse(event.jaxis.which)) return true;
        if (event.jaxis.axis < 2) joystickSetAxis(event.jaxis.axis, sdlAxisReading(event.jaxis.value));
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (sdl.pad || !fromStickInUse(event.jbutton.which)) return true;
        if (event.jbutton.button < 2)
            joystickSetButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        return true;
    default: return false;
    }
}

void closeStick() {
    if (sdl.pad)
        SDL_GameControllerClose(sdl.pad);
    else if (sdl.stick)
        SDL_JoystickClose(sdl.stick);
    sdl.pad = nullptr;
    sdl.stick = nullptr;
    sdl.stickId = -1;
}

void handleRemoval(SDL_JoystickID which) {
    if (which != sdl.stickId) return;
    closeStick();
    // The axes keep their last reading; nothing stays held.
    joystickReleaseAll();
    sdlOpenFirstStick();
}

}  // namespace

// --- the host's side ---

int sdlAxisReading(int value) { return stickAxisReading(value); }

void sdlOpenFirstStick() {
    if (inUse() || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
        if (openDevice(index)) return;
}

bool sdlHandleStickEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
        sdlOpenFirstStick();
        return true;
    case SDL_JOYDEVICEREMOVED:
        handleRemoval(event.jdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        handleRemoval(event.cdevice.which);
        return true;
    default: break;
    }
    return handlePadEvent(event) || handlePlainStickEvent(event);
}
