// The first joystick or gamepad plugged in, as the game's joystick A.
#include "host/sdl/sdl_input.h"

#include <algorithm>

#include "host/common/input_mapping.h"
#include "machine/machine.h"
#include "machine/joystick.h"

namespace {

// Our button numbers: 0 = joystick A's button 1 ("Knopf A"), 1 = its
// button 2 ("Knopf B").
constexpr int buttonA = 0, buttonB = 1;

// A game controller always comes with its joystick.
bool inUse() { return sdlInput.stick != nullptr; }

// Whether an event comes from the stick in use while it is still plugged
// in: SDL recentres a stick as it goes away, and the stick is to come to
// rest by the glide below instead. SDL numbers its devices from 0, and
// stickId is -1 while none is in use.
bool fromStickInUse(SDL_JoystickID which) {
    return which == sdlInput.stickId && SDL_JoystickGetAttached(sdlInput.stick);
}

// --- a stick that comes or goes ---
//
// The game follows an axis by the change between two of its readings, which
// may wrap around 0 .. 255: a change of half the range or more between two
// reads is taken the wrong way round. A stick moved by hand passes every
// reading on its way; a stick pulled out, plugged in or taken over by
// another does not. Then the readings glide from where they stand to the
// new stick's (or to rest, without one), a step at each poll, and follow
// the stick directly again once they have caught up.

// The calibration polls four times between two reads of an axis, so a read
// sees at most 64 of change.
constexpr int glideStep = 16;

struct StickGlide {
    bool active = false;
    int target[2] = {0, 0};
};
StickGlide glide;

void setAxis(int axis, int reading) {
    if (glide.active)
        glide.target[axis] = reading;
    else
        joystickSetAxis(axis, reading);
}

void glideTo(int x, int y) {
    glide.active = true;
    glide.target[0] = x;
    glide.target[1] = y;
}

// --- readings ---

void takeCurrentReadings() {
    if (sdlInput.pad) {
        glideTo(stickAxisReading(SDL_GameControllerGetAxis(sdlInput.pad, SDL_CONTROLLER_AXIS_LEFTX)),
                stickAxisReading(SDL_GameControllerGetAxis(sdlInput.pad, SDL_CONTROLLER_AXIS_LEFTY)));
        joystickSetButton(buttonA, SDL_GameControllerGetButton(sdlInput.pad, SDL_CONTROLLER_BUTTON_A));
        joystickSetButton(buttonB, SDL_GameControllerGetButton(sdlInput.pad, SDL_CONTROLLER_BUTTON_B));
        return;
    }
    int reading[2] = {machine.joystick.axes[0], machine.joystick.axes[1]};
    for (int axis = 0; axis < 2 && axis < SDL_JoystickNumAxes(sdlInput.stick); ++axis)
        reading[axis] = stickAxisReading(SDL_JoystickGetAxis(sdlInput.stick, axis));
    glideTo(reading[0], reading[1]);
    for (int button = 0; button < 2 && button < SDL_JoystickNumButtons(sdlInput.stick); ++button)
        joystickSetButton(button, SDL_JoystickGetButton(sdlInput.stick, button));
}

bool openDevice(int index) {
    if (SDL_IsGameController(index)) sdlInput.pad = SDL_GameControllerOpen(index);
    // A controller SDL cannot map still works as a plain joystick.
    sdlInput.stick = sdlInput.pad ? SDL_GameControllerGetJoystick(sdlInput.pad) : SDL_JoystickOpen(index);
    if (!sdlInput.stick) return false;
    sdlInput.stickId = SDL_JoystickInstanceID(sdlInput.stick);
    takeCurrentReadings();
    return true;
}

// --- events of the stick in use ---

bool handlePadEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERAXISMOTION:
        if (!fromStickInUse(event.caxis.which)) return true;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) setAxis(0, stickAxisReading(event.caxis.value));
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) setAxis(1, stickAxisReading(event.caxis.value));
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
        if (sdlInput.pad || !fromStickInUse(event.jaxis.which)) return true;
        if (event.jaxis.axis < 2) setAxis(event.jaxis.axis, stickAxisReading(event.jaxis.value));
        return true;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (sdlInput.pad || !fromStickInUse(event.jbutton.which)) return true;
        if (event.jbutton.button < 2) joystickSetButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
        return true;
    default: return false;
    }
}

void closeStick() {
    if (sdlInput.pad)
        SDL_GameControllerClose(sdlInput.pad);
    else if (sdlInput.stick)
        SDL_JoystickClose(sdlInput.stick);
    sdlInput.pad = nullptr;
    sdlInput.stick = nullptr;
    sdlInput.stickId = -1;
}

void handleRemoval(SDL_JoystickID which) {
    if (which != sdlInput.stickId) return;
    closeStick();
    // Nothing stays held, and the stick comes to rest, unless another
    // takes over.
    joystickReleaseAll();
    int rest = stickAxisReading(0);
    glideTo(rest, rest);
    sdlOpenFirstStick();
}

}  // namespace

// --- the host's side ---

void sdlOpenFirstStick() {
    if (inUse() || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index)
        if (openDevice(index)) return;
}

// A game controller's events come from its joystick's update.
void sdlReadSticks() {
    if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_JoystickUpdate();
}

bool sdlStickWatched() { return inUse() && machine.joystick.asked; }

void sdlGlideStick() {
    if (!glide.active) return;
    bool caughtUp = true;
    for (int axis = 0; axis < 2; ++axis) {
        int now = machine.joystick.axes[axis];
        int next = now + std::clamp(glide.target[axis] - now, -glideStep, glideStep);
        joystickSetAxis(axis, next);
        caughtUp = caughtUp && next == glide.target[axis];
    }
    glide.active = !caughtUp;
}

bool sdlHandleStickEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED: sdlOpenFirstStick(); return true;
    case SDL_JOYDEVICEREMOVED: handleRemoval(event.jdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: handleRemoval(event.cdevice.which); return true;
    default: break;
    }
    return handlePadEvent(event) || handlePlainStickEvent(event);
}
