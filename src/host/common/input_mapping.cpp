// The key texts of the PC keyboard and the stick's reading, for every host.
#include "host/common/input_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "machine/cp437.h"
#include "machine/keyboard.h"

namespace {

constexpr char escape = 27, enter = 13, backspace = 8, tab = 9, breakKey = 3;

// --- keys without a character ---

// The PC scan code of a key the game sees as NUL and a second byte; 0 when
// the key is not one of them. F11 and F12 had none on the PC keyboard the
// game was written for.
char scanCodeOf(HostKey key) {
    switch (key) {
    case HostKey::Up: return scan::up;
    case HostKey::Down: return scan::down;
    case HostKey::Left: return scan::left;
    case HostKey::Right: return scan::right;
    case HostKey::PageUp: return scan::pageUp;
    case HostKey::PageDown: return scan::pageDown;
    case HostKey::Home: return scan::home;
    case HostKey::End: return scan::end;
    case HostKey::Insert: return scan::insert;
    case HostKey::Delete: return scan::deleteKey;
    default: break;
    }
    if (key >= HostKey::F1 && key <= HostKey::F10)
        return static_cast<char>(scan::f1 + (static_cast<int>(key) - static_cast<int>(HostKey::F1)));
    return 0;
}

// With Num Lock off the keypad is the PC's second set of cursor keys; with
// it on, its digits arrive as typed text.
HostKey keypadAsCursorKey(HostKey key) {
    switch (key) {
    case HostKey::Keypad8: return HostKey::Up;
    case HostKey::Keypad2: return HostKey::Down;
    case HostKey::Keypad4: return HostKey::Left;
    case HostKey::Keypad6: return HostKey::Right;
    case HostKey::Keypad9: return HostKey::PageUp;
    case HostKey::Keypad3: return HostKey::PageDown;
    case HostKey::Keypad7: return HostKey::Home;
    case HostKey::Keypad1: return HostKey::End;
    case HostKey::Keypad0: return HostKey::Insert;
    case HostKey::KeypadPeriod: return HostKey::Delete;
    default: return HostKey::Other;
    }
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

}  // namespace

// --- mapping ---

bool isFullscreenToggle(const KeyPress& press) {
    if (press.key == HostKey::F11) return true;
    return (press.key == HostKey::Enter || press.key == HostKey::KeypadEnter) && press.alt;
}

std::string keyTextOf(const KeyPress& press) {
    if (isFullscreenToggle(press)) return {};
    HostKey key = press.key;
    // The keypad without Num Lock is the cursor block, with Ctrl too.
    if (!press.numLock) {
        HostKey cursor = keypadAsCursorKey(key);
        if (cursor != HostKey::Other) key = cursor;
    }
    switch (key) {
    case HostKey::Escape: return std::string(1, escape);
    case HostKey::Enter:
    case HostKey::KeypadEnter: return std::string(1, enter);
    case HostKey::Backspace: return std::string(1, backspace);
    case HostKey::Tab: return std::string(1, tab);
    case HostKey::Break: return std::string(1, breakKey);
    default: break;
    }
    if (press.ctrl && press.letter == 'c') return std::string(1, breakKey);
    if (press.ctrl && key == HostKey::Left) return extendedKey(scan::ctrlLeft);
    if (press.ctrl && key == HostKey::Right) return extendedKey(scan::ctrlRight);
    char scanCode = scanCodeOf(key);
    if (scanCode != 0) return extendedKey(scanCode);
    return {};
}

std::string typedBytes(const char* utf8) {
    std::string bytes;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        int byte = cp437ByteOf(nextCodePoint(p));
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
}

int stickAxisReading(int value) { return (value + 32768) * 255 / 65535; }

int signedDeflection(double deflection) {
    // Not a number fails both comparisons with the ends and converts to no
    // whole number at all.
    if (std::isnan(deflection)) deflection = 0.0;
    double value = std::floor((deflection + 1.0) * 32767.5) - 32768.0;
    return static_cast<int>(std::clamp(value, -32768.0, 32767.0));
}
