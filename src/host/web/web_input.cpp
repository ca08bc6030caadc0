// The page's keyboard and gamepad into the machine. The page calls these while
// the game is waiting, between two of its steps; they only push plain data
// into the machine and never wait themselves.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "host/common/input_mapping.h"
#include "host/web/web_host.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"

namespace {

// --- keys in the shared terms ---

struct NamedKey {
    const char* name;  // KeyboardEvent.key
    HostKey key;
};

// The names the browser gives keys without a character. Without Num Lock
// the browser names the keypad's keys as the cursor keys already.
// clang-format off
const NamedKey namedKeys[] = {
    {"Escape", HostKey::Escape},   {"Enter", HostKey::Enter},       {"Backspace", HostKey::Backspace},
    {"Tab", HostKey::Tab},         {"Pause", HostKey::Break},       {"Cancel", HostKey::Break},
    {"ArrowUp", HostKey::Up},      {"ArrowDown", HostKey::Down},    {"ArrowLeft", HostKey::Left},
    {"ArrowRight", HostKey::Right}, {"PageUp", HostKey::PageUp},    {"PageDown", HostKey::PageDown},
    {"Home", HostKey::Home},       {"End", HostKey::End},           {"Insert", HostKey::Insert},
    {"Delete", HostKey::Delete},   {"F1", HostKey::F1},             {"F2", HostKey::F2},
    {"F3", HostKey::F3},           {"F4", HostKey::F4},             {"F5", HostKey::F5},
    {"F6", HostKey::F6},           {"F7", HostKey::F7},             {"F8", HostKey::F8},
    {"F9", HostKey::F9},           {"F10", HostKey::F10},           {"F11", HostKey::F11},
    {"F12", HostKey::F12},
};
// clang-format on

// KeyboardEvent's modifier bits as the page passes them.
constexpr int modCtrl = 1, modAlt = 2, modMeta = 4;

// What the page is to do with the event after we saw it.
constexpr int usedByGame = 1, toggleFullscreen = 2;

// A key of one character (its name is the character itself).
bool isOneCharacter(const char* key) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(key);
    if (*p == 0) return false;
    int length = *p < 0x80 ? 1 : *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : 2;
    return std::strlen(key) == static_cast<size_t>(length);
}

KeyPress keyPressOf(const char* key, int modifiers) {
    KeyPress press;
    for (const NamedKey& named : namedKeys)
        if (std::strcmp(named.name, key) == 0) press.key = named.key;
    if (key[0] >= 'a' && key[0] <= 'z' && key[1] == 0) press.letter = key[0];
    if (key[0] >= 'A' && key[0] <= 'Z' && key[1] == 0) press.letter = static_cast<char>(key[0] - 'A' + 'a');
    press.ctrl = modifiers & modCtrl;
    press.alt = modifiers & modAlt;
    // The browser has told the keypad apart already.
    press.numLock = true;
    return press;
}

// The browser keeps its function keys (reload, help, find ...) and Tab,
// which moves a keyboard player on to the page's other controls: the game
// does nothing with them that a player would miss, and a page that took
// them would trap its player. The game is told of them all the same, as
// the PC told a program of every key.
bool browserKeepsKey(HostKey key) { return key == HostKey::Tab || (key >= HostKey::F1 && key <= HostKey::F12); }

char keyName[64];

}  // namespace

extern "C" {

// Called by the page for its key name: where to write it (UTF-8, NUL ended).
EMSCRIPTEN_KEEPALIVE char* webKeyNameBuffer() { return keyName; }

// Called by the page for every keydown on the canvas, with the key's name
// in webKeyNameBuffer: pushes the key's text or typed character into the
// machine. Returns usedByGame when the browser is not to act on the key, and
// toggleFullscreen for Alt+Enter and F11.
EMSCRIPTEN_KEEPALIVE int webKeyDown(int modifiers) {
    keyName[sizeof keyName - 1] = 0;
    KeyPress press = keyPressOf(keyName, modifiers);
    if (isFullscreenToggle(press)) return toggleFullscreen | usedByGame;
    if (modifiers & modMeta) return 0;
    std::string text = keyTextOf(press);
    if (!text.empty()) {
        pushKey(text);
        return browserKeepsKey(press.key) ? 0 : usedByGame;
    }
    // A character: typed text. Ctrl or Alt alone make it a shortcut of the
    // browser's; both together are AltGr on some systems, which types.
    if (press.key == HostKey::Other && isOneCharacter(keyName) && press.ctrl == press.alt) {
        for (char byte : typedBytes(keyName)) pushKey(std::string(1, byte));
        return usedByGame;
    }
    return 0;
}

// Called by the page whenever the reading of its gamepad or of its
// on-screen stick changed, and once when it goes away (connected 0): the standard
// mapping's left stick (-1 .. 1, right and towards the player positive) and
// its buttons A and B. The axes keep their last reading when it goes away.
EMSCRIPTEN_KEEPALIVE void webGamepad(int connected, double x, double y, int a, int b) {
    if (!connected) {
        joystickReleaseAll();
        return;
    }
    joystickSetAxis(0, stickAxisReading(signedDeflection(x)));
    joystickSetAxis(1, stickAxisReading(signedDeflection(y)));
    joystickSetButton(0, a != 0);
    joystickSetButton(1, b != 0);
}

// Called by the page before it samples the gamepad: whether the game has
// looked at the stick yet. A game on the keyboard never does, and no game
// does in its dialogue, so the pad is left alone there.
EMSCRIPTEN_KEEPALIVE int webStickAsked() { return machine.joystick.asked ? 1 : 0; }

// Called by the page for its way out of the calibration: whether the game
// polls the stick on a graphics page that stays, which only the
// calibration does (the walk shows a new page every few polls).
EMSCRIPTEN_KEEPALIVE int webStickOnStillPage() {
    constexpr int stillPolls = 64;
    return machine.joystick.asked && machine.console.kind == ScreenKind::Graphics && webPollsWithoutFlip() >= stillPolls
               ? 1
               : 0;
}

}  // extern "C"
