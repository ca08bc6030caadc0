// Keys, typed text and window events from SDL into the key queue.
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "host/sdl/sdl_host_internal.h"

namespace {

constexpr char escape = 27, enter = 13, backspace = 8, tab = 9, breakKey = 3;

// --- keys without a character ---

// The PC scan code of a key the game sees as NUL and a second byte; 0 when
// the key is not one of them.
char scanCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return scan::up;
    case SDLK_DOWN: return scan::down;
    case SDLK_LEFT: return scan::left;
    case SDLK_RIGHT: return scan::right;
    case SDLK_PAGEUP: return scan::pageUp;
    case SDLK_PAGEDOWN: return scan::pageDown;
    case SDLK_HOME: return scan::home;
    case SDLK_END: return scan::end;
    case SDLK_INSERT: return scan::insert;
    case SDLK_DELETE: return scan::deleteKey;
    default: break;
    }
    if (key >= SDLK_F1 && key <= SDLK_F10) return static_cast<char>(scan::f1 + (key - SDLK_F1));
    return 0;
}

// With Num Lock off the keypad is the PC's second set of cursor keys; with
// it on, the digits arrive as typed text.
SDL_Keycode keypadAsCursorKey(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_KP_8: return SDLK_UP;
    case SDL_SCANCODE_KP_2: return SDLK_DOWN;
    case SDL_SCANCODE_KP_4: return SDLK_LEFT;
    case SDL_SCANCODE_KP_6: return SDLK_RIGHT;
    case SDL_SCANCODE_KP_9: return SDLK_PAGEUP;
    case SDL_SCANCODE_KP_3: return SDLK_PAGEDOWN;
    case SDL_SCANCODE_KP_7: return SDLK_HOME;
    case SDL_SCANCODE_KP_1: return SDLK_END;
    case SDL_SCANCODE_KP_0: return SDLK_INSERT;
    case SDL_SCANCODE_KP_PERIOD: return SDLK_DELETE;
    default: return SDLK_UNKNOWN;
    }
}

bool isFullscreenToggle(const SDL_KeyboardEvent& key) {
    SDL_Keycode code = key.keysym.sym;
    if (code == SDLK_F11) return true;
    return (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT);
}

// --- typed text ---

// The next code point of UTF-8 text; malformed bytes come out as U+FFFD,
// which no code page 437 byte shows.
char32_t nextCodePoint(const unsigned char*& p) {
    unsigned char lead = *p++;
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        if ((*p & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// The byte that shows a character, or -1. Where two bytes show the same
// character (NUL and the space), the printable one wins.
int cp437ByteOf(char32_t c) {
    for (int byte = 32; byte < 256; ++byte)
        if (cp437ToUnicode(static_cast<uint8_t>(byte)) == c) return byte;
    for (int byte = 1; byte < 32; ++byte)
        if (cp437ToUnicode(static_cast<uint8_t>(byte)) == c) return byte;
    return -1;
}

// --- window events ---

void handleWindowEvent(const SDL_WindowEvent& window) {
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        hostExit(0);
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        sdl.mustRedraw = true;
        break;
    default: break;
    }
}

}  // namespace

// --- mapping ---

std::string sdlKeyText(const SDL_KeyboardEvent& key) {
    if (isFullscreenToggle(key)) return {};
    SDL_Keycode code = key.keysym.sym;
    bool ctrl = key.keysym.mod & KMOD_CTRL;
    // The keypad without Num Lock is the cursor block, with Ctrl too.
    if (!(key.keysym.mod & KMOD_NUM)) {
        SDL_Keycode cursor = keypadAsCursorKey(key.keysym.scancode);
        if (cursor != SDLK_UNKNOWN) code = cursor;
    }
    switch (code) {
    case SDLK_ESCAPE: return std::string(1, escape);
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return std::string(1, enter);
    case SDLK_BACKSPACE: return std::string(1, backspace);
    case SDLK_TAB: return std::string(1, tab);
    case SDLK_PAUSE:
    case SDLK_CANCEL: return std::string(1, breakKey);
    default: break;
    }
    if (ctrl && code == SDLK_c) return std::string(1, breakKey);
    if (ctrl && code == SDLK_LEFT) return extendedKey(scan::ctrlLeft);
    if (ctrl && code == SDLK_RIGHT) return extendedKey(scan::ctrlRight);
    char scanCode = scanCodeOf(code);
    if (scanCode != 0) return extendedKey(scanCode);
    return {};
}

std::string sdlTypedBytes(const char* utf8) {
    std::string bytes;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        int byte = cp437ByteOf(nextCodePoint(p));
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
}

void sdlHandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        hostExit(0);
    case SDL_WINDOWEVENT:
        handleWindowEvent(event.window);
        break;
    case SDL_KEYDOWN:
        // A held key repeats as separate presses, each one key.
        if (isFullscreenToggle(event.key)) {
            if (!event.key.repeat) sdlToggleFullscreen();
        } else if (std::string text = sdlKeyText(event.key); !text.empty()) {
            pushKey(text);
        }
        break;
    case SDL_TEXTINPUT:
        for (char byte : sdlTypedBytes(event.text.text)) pushKey(std::string(1, byte));
        break;
    default:
        sdlHandleStickEvent(event);
        break;
    }
}
