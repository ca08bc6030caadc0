// Keys and typed text from SDL into the key queue; every other event goes
// on to the part of the host it concerns.
#include "host/sdl/sdl_input.h"

#include <string>

#include "host/common/input_mapping.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "host/sdl/sdl_signals.h"
#include "host/sdl/sdl_window.h"

namespace {

// --- keys in the shared terms ---

HostKey hostKeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_ESCAPE: return HostKey::Escape;
    case SDLK_RETURN: return HostKey::Enter;
    case SDLK_KP_ENTER: return HostKey::KeypadEnter;
    case SDLK_BACKSPACE: return HostKey::Backspace;
    case SDLK_TAB: return HostKey::Tab;
    case SDLK_PAUSE:
    // Both codes give the same key, so the game can't tell Pause from Cancel.
    case SDLK_CANCEL: return HostKey::Break;
    case SDLK_UP: return HostKey::Up;
    case SDLK_DOWN: return HostKey::Down;
    case SDLK_LEFT: return HostKey::Left;
    case SDLK_RIGHT: return HostKey::Right;
    case SDLK_PAGEUP: return HostKey::PageUp;
    case SDLK_PAGEDOWN: return HostKey::PageDown;
    case SDLK_HOME: return HostKey::Home;
    case SDLK_END: return HostKey::End;
    case SDLK_INSERT: return HostKey::Insert;
    case SDLK_DELETE: return HostKey::Delete;
    default: break;
    }
    // The offset from F1 carries over: F5 is 4 past SDLK_F1 and becomes HostKey::F1 + 4. This
    // needs HostKey to list F1 to F12 in a row, in SDL's order.
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<HostKey>(static_cast<int>(HostKey::F1) + (code - SDLK_F1));
    return HostKey::Other;
}

// The keypad is told by where the key sits, whatever it types.
HostKey keypadKeyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_KP_0: return HostKey::Keypad0;
    case SDL_SCANCODE_KP_1: return HostKey::Keypad1;
    case SDL_SCANCODE_KP_2: return HostKey::Keypad2;
    case SDL_SCANCODE_KP_3: return HostKey::Keypad3;
    case SDL_SCANCODE_KP_4: return HostKey::Keypad4;
    case SDL_SCANCODE_KP_5: return HostKey::Keypad5;
    case SDL_SCANCODE_KP_6: return HostKey::Keypad6;
    case SDL_SCANCODE_KP_7: return HostKey::Keypad7;
    case SDL_SCANCODE_KP_8: return HostKey::Keypad8;
    case SDL_SCANCODE_KP_9: return HostKey::Keypad9;
    case SDL_SCANCODE_KP_PERIOD: return HostKey::KeypadPeriod;
    default: return HostKey::Other;
    }
}

KeyPress keyPressOf(const SDL_KeyboardEvent& key) {
    KeyPress press;
    press.key = keypadKeyOf(key.keysym.scancode);
    // The key's position wins over its code, so the keypad's 7 is Keypad7 with Num Lock on or off.
    // The keypad's Enter isn't in keypadKeyOf and gets its key here.
    if (press.key == HostKey::Other) press.key = hostKeyOf(key.keysym.sym);
    // SDL's codes for a to z are the lower-case ASCII values, with Shift held too, so the cast
    // gives the letter itself.
    if (key.keysym.sym >= SDLK_a && key.keysym.sym <= SDLK_z) press.letter = static_cast<char>(key.keysym.sym);
    // The modifiers are read from the event, not from SDL's current state, so what useXModifiers
    // wrote into it counts here.
    press.ctrl = key.keysym.mod & KMOD_CTRL;
    press.alt = key.keysym.mod & KMOD_ALT;
    press.numLock = key.keysym.mod & KMOD_NUM;
    return press;
}

// --- the display's news ---

// The walk polls several times for each frame it draws, some tens of
// microseconds apart, and asking the display server for news at every poll
// cost more than drawing the frame. The display is read once a millisecond
// at most; the stick, and what is in SDL's queue already (keys taken in,
// events pushed), at every poll.
Uint64 displayReadAt = ~Uint64{0};

}  // namespace

// --- taking the events ---

void sdlDrainEvents() {
    sdlReadSticks();
    Uint64 now = SDL_GetTicks64();
    if (now != displayReadAt) {
        displayReadAt = now;
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdlHandleEvent(event);
}

void sdlTakeEventsIn() {
    sdlDrainEvents();
    sdlGlideStick();
    sdlEndOnSignal();
}

// --- mapping ---

std::string sdlKeyText(const SDL_KeyboardEvent& key) { return keyTextOf(keyPressOf(key)); }

bool sdlIsFullscreenToggle(const SDL_KeyboardEvent& key) { return isFullscreenToggle(keyPressOf(key)); }

bool sdlTakeKey(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
        if (sdlIsFullscreenToggle(event.key)) return false;
        // A held key repeats as separate presses, each one key.
        if (std::string text = sdlKeyText(event.key); !text.empty()) pushKey(text);
        return true;
    case SDL_KEYUP: return true;
    case SDL_TEXTINPUT:
        for (char byte : typedBytes(event.text.text)) pushKey(std::string(1, byte));
        return true;
    default: return false;
    }
}

void sdlHandleEvent(const SDL_Event& event) {
    if (sdlTakeKey(event)) return;
    switch (event.type) {
    case SDL_QUIT: setEndCause(EndCause::Closed); hostExit(0);
    case SDL_WINDOWEVENT: sdlHandleWindowEvent(event.window); break;
    case SDL_KEYDOWN:
        if (sdlIsFullscreenToggle(event.key) && !event.key.repeat) sdlToggleFullscreen();
        break;
    default: sdlHandleStickEvent(event); break;
    }
}
