// Keys taken in the moment SDL receives them, straight into the game's key
// queue, which has no limit: SDL's own queue holds some 65000 events, and
// a burst larger than that (a key is two or three events) would lose the
// rest without a word.
//
// On X11 the modifiers of each key come from the X key event itself. SDL
// keeps its own record of Ctrl and Alt, and in a fast burst it loses a
// release: it takes a release for the start of an auto-repeat whenever a
// press of the same key follows within two milliseconds anywhere in the X
// queue, so after "Ctrl+Right, Left, Ctrl+Right" typed at once, Left would
// count as Ctrl+Left, a step aside instead of a turn.
#include "host/sdl/sdl_input.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#endif

#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_window.h"

namespace {

struct KeyIntake {
    // The X modifier state of the key press whose SDL key event comes
    // next; only a press sets it, any other X event clears it.
    bool havePressState = false;
    unsigned pressState = 0;
    unsigned numLockMask = 0;
};
KeyIntake intake;

// --- the X key event's own modifiers ---

#if defined(SDL_VIDEO_DRIVER_X11)
constexpr unsigned defaultNumLockMask = Mod2Mask;

void noteXEvent(const SDL_SysWMmsg* message) {
    intake.havePressState = false;
    if (!message || message->subsystem != SDL_SYSWM_X11) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type != KeyPress) return;
    intake.havePressState = true;
    intake.pressState = event.xkey.state;
}

// Ctrl, Alt and Num Lock as X saw them at the press; the rest as SDL has
// them.
void useXModifiers(SDL_KeyboardEvent& key) {
    if (!intake.havePressState) return;
    intake.havePressState = false;
    unsigned state = intake.pressState;
    Uint16 mod = key.keysym.mod & ~(KMOD_CTRL | KMOD_ALT | KMOD_NUM);
    if (state & ControlMask) mod |= KMOD_LCTRL;
    if (state & Mod1Mask) mod |= KMOD_LALT;
    if (state & intake.numLockMask) mod |= KMOD_NUM;
    key.keysym.mod = mod;
}

unsigned numLockMaskOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!sdlX11Info(window, info)) return defaultNumLockMask;
    unsigned mask = XkbKeysymToModifiers(info.info.x11.display, XK_Num_Lock);
    return mask ? mask : defaultNumLockMask;
}
#else
void noteXEvent(const SDL_SysWMmsg*) {}
void useXModifiers(SDL_KeyboardEvent&) {}
unsigned numLockMaskOf(SDL_Window*) { return 0; }
#endif

// --- the filter ---

// Returns 0 for an event taken in here, 1 for one left in SDL's queue. An
// event pushed by another thread stays in the queue, since the key queue
// belongs to the main thread.
int SDLCALL takeIn(void*, SDL_Event* event) {
    if (!sdlOnMainThread()) return 1;
    if (event->type == SDL_SYSWMEVENT) {
        noteXEvent(event->syswm.msg);
        return 0;
    }
    if (event->type == SDL_KEYDOWN) useXModifiers(event->key);
    // The host's own keys (the fullscreen toggle) stay, for the polls.
    if (!sdlTakeKey(*event)) return 1;
    // A key taken in leaves a wake-up in its place, one at a time: SDL's
    // wait ends only for an event in its queue, and a game waiting for a
    // key would otherwise sleep on until the wait's time is up.
    if (event->type == SDL_KEYUP || SDL_HasEvent(SDL_USEREVENT)) return 0;
    Uint32 timestamp = event->common.timestamp;
    *event = SDL_Event{};
    event->type = SDL_USEREVENT;
    event->common.timestamp = timestamp;
    return 1;
}

}  // namespace

void sdlTakeKeysAsTheyCome() {
    intake.numLockMask = numLockMaskOf(sdlWindow.window);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_SetEventFilter(takeIn, nullptr);
}
