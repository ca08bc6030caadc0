// The hosts' key mapping under arbitrary key presses, as SDL reports them
// (any key code, scan code and modifiers) and as any host names them, and
// under arbitrary typed text. Every key text is the one the table below
// gives for the key and its modifiers (the PC's bytes and scan codes
// written out as numbers), the fullscreen toggle gives none, text made of
// characters with a known code page 437 byte, characters without one and
// broken UTF-8 gives exactly the known bytes, and any text typed in code
// page 437 characters comes back as exactly those bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_check.h"
#include "host/common/input_mapping.h"
#include "host/sdl/sdl_input.h"
#include "machine/cp437.h"

namespace {

// --- what each key gives ---

std::string byte(int b) { return std::string(1, static_cast<char>(b)); }
std::string scanned(int code) { return byte(0) + byte(code); }

// A key's text on its own and with Ctrl held. The keys that end or edit a
// line give their byte whatever is held; Ctrl+C is the break key on any
// other key. The keypad without Num Lock is the cursor block; with it, its
// keys type digits, which arrive as text.
struct KeyRow {
    HostKey key;
    std::string plain, withCtrl;
    bool controlByte = false, keypad = false;
};

KeyRow keyRow(HostKey key) {
    auto same = [](HostKey k, std::string text) { return KeyRow{k, text, text}; };
    auto control = [](HostKey k, int b) { return KeyRow{k, byte(b), byte(b), true}; };
    auto keypad = [](HostKey k, std::string plain, std::string withCtrl) {
        return KeyRow{k, plain, withCtrl, false, true};
    };
    const KeyRow rows[] = {
        control(HostKey::Escape, 27),
        control(HostKey::Enter, 13),
        control(HostKey::KeypadEnter, 13),
        control(HostKey::Backspace, 8),
        control(HostKey::Tab, 9),
        control(HostKey::Break, 3),
        same(HostKey::Up, scanned(72)),
        same(HostKey::Down, scanned(80)),
        KeyRow{HostKey::Left, scanned(75), scanned(115)},
        KeyRow{HostKey::Right, scanned(77), scanned(116)},
        same(HostKey::PageUp, scanned(73)),
        same(HostKey::PageDown, scanned(81)),
        same(HostKey::Home, scanned(71)),
        same(HostKey::End, scanned(79)),
        same(HostKey::Insert, scanned(82)),
        same(HostKey::Delete, scanned(83)),
        same(HostKey::F1, scanned(59)),
        same(HostKey::F2, scanned(60)),
        same(HostKey::F3, scanned(61)),
        same(HostKey::F4, scanned(62)),
        same(HostKey::F5, scanned(63)),
        same(HostKey::F6, scanned(64)),
        same(HostKey::F7, scanned(65)),
        same(HostKey::F8, scanned(66)),
        same(HostKey::F9, scanned(67)),
        same(HostKey::F10, scanned(68)),
        keypad(HostKey::Keypad8, scanned(72), scanned(72)),
        keypad(HostKey::Keypad2, scanned(80), scanned(80)),
        keypad(HostKey::Keypad4, scanned(75), scanned(115)),
        keypad(HostKey::Keypad6, scanned(77), scanned(116)),
        keypad(HostKey::Keypad9, scanned(73), scanned(73)),
        keypad(HostKey::Keypad3, scanned(81), scanned(81)),
        keypad(HostKey::Keypad7, scanned(71), scanned(71)),
        keypad(HostKey::Keypad1, scanned(79), scanned(79)),
        keypad(HostKey::Keypad0, scanned(82), scanned(82)),
        keypad(HostKey::KeypadPeriod, scanned(83), scanned(83)),
    };
    for (const KeyRow& row : rows)
        if (row.key == key) return row;
    return KeyRow{key, "", ""};  // F11, F12, the keypad's 5, every other key
}

bool togglesFullscreen(const KeyPress& press) {
    return press.key == HostKey::F11 ||
           (press.alt && (press.key == HostKey::Enter || press.key == HostKey::KeypadEnter));
}

std::string expectedText(const KeyPress& press) {
    if (togglesFullscreen(press)) return "";
    KeyRow row = keyRow(press.key);
    if (row.controlByte) return row.plain;
    if (press.ctrl && press.letter == 'c') return byte(3);
    if (row.keypad && press.numLock) return "";
    return press.ctrl ? row.withCtrl : row.plain;
}

std::string keyName(const KeyPress& press) {
    char text[96];
    std::snprintf(text, sizeof text, "key %d, letter %d%s%s%s", static_cast<int>(press.key), press.letter,
                  press.ctrl ? ", Ctrl" : "", press.alt ? ", Alt" : "", press.numLock ? ", Num Lock" : "");
    return text;
}

std::string bytesText(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02x", c);
        text += text.empty() ? hex : std::string(" ") + hex;
    }
    return "[" + text + "]";
}

void checkPress(const KeyPress& press, const std::string& text, bool toggle, const std::string& from) {
    if (text != expectedText(press))
        fuzz::fail(from + keyName(press) + " gave " + bytesText(text) + ", not " + bytesText(expectedText(press)));
    if (toggle != togglesFullscreen(press))
        fuzz::fail(from + keyName(press) + (toggle ? " toggles" : " does not toggle") + " fullscreen");
}

// --- SDL's names of the keys ---

// SDL's key codes as the mapping sees them, the keys it knows and their
// neighbours mostly: random 32-bit numbers seldom name a key.
constexpr SDL_Keycode knownCodes[] = {
    SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_TAB,      SDLK_PAUSE, SDLK_CANCEL, SDLK_UP,
    SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT,    SDLK_PAGEUP,    SDLK_PAGEDOWN, SDLK_HOME,  SDLK_END,    SDLK_INSERT,
    SDLK_DELETE, SDLK_F1,     SDLK_F2,       SDLK_F3,        SDLK_F4,       SDLK_F5,    SDLK_F6,     SDLK_F7,
    SDLK_F8,     SDLK_F9,     SDLK_F10,      SDLK_F11,       SDLK_F12,      SDLK_F13,   SDLK_KP_4,   SDLK_KP_6,
    SDLK_KP_8,   SDLK_c,      SDLK_a,        SDLK_z,         SDLK_UNKNOWN};

HostKey keyOfCode(SDL_Keycode code) {
    constexpr struct {
        SDL_Keycode code;
        HostKey key;
    } names[] = {
        {SDLK_ESCAPE, HostKey::Escape},
        {SDLK_RETURN, HostKey::Enter},
        {SDLK_KP_ENTER, HostKey::KeypadEnter},
        {SDLK_BACKSPACE, HostKey::Backspace},
        {SDLK_TAB, HostKey::Tab},
        {SDLK_PAUSE, HostKey::Break},
        {SDLK_CANCEL, HostKey::Break},
        {SDLK_UP, HostKey::Up},
        {SDLK_DOWN, HostKey::Down},
        {SDLK_LEFT, HostKey::Left},
        {SDLK_RIGHT, HostKey::Right},
        {SDLK_PAGEUP, HostKey::PageUp},
        {SDLK_PAGEDOWN, HostKey::PageDown},
        {SDLK_HOME, HostKey::Home},
        {SDLK_END, HostKey::End},
        {SDLK_INSERT, HostKey::Insert},
        {SDLK_DELETE, HostKey::Delete},
        {SDLK_F1, HostKey::F1},
        {SDLK_F2, HostKey::F2},
        {SDLK_F3, HostKey::F3},
        {SDLK_F4, HostKey::F4},
        {SDLK_F5, HostKey::F5},
        {SDLK_F6, HostKey::F6},
        {SDLK_F7, HostKey::F7},
        {SDLK_F8, HostKey::F8},
        {SDLK_F9, HostKey::F9},
        {SDLK_F10, HostKey::F10},
        {SDLK_F11, HostKey::F11},
        {SDLK_F12, HostKey::F12},
    };
    for (const auto& name : names)
        if (name.code == code) return name.key;
    return HostKey::Other;
}

// The keypad is told by where the key sits, whatever it types.
constexpr struct {
    SDL_Scancode code;
    HostKey key;
} keypadPlaces[] = {
    {SDL_SCANCODE_KP_0, HostKey::Keypad0},           {SDL_SCANCODE_KP_1, HostKey::Keypad1},
    {SDL_SCANCODE_KP_2, HostKey::Keypad2},           {SDL_SCANCODE_KP_3, HostKey::Keypad3},
    {SDL_SCANCODE_KP_4, HostKey::Keypad4},           {SDL_SCANCODE_KP_5, HostKey::Keypad5},
    {SDL_SCANCODE_KP_6, HostKey::Keypad6},           {SDL_SCANCODE_KP_7, HostKey::Keypad7},
    {SDL_SCANCODE_KP_8, HostKey::Keypad8},           {SDL_SCANCODE_KP_9, HostKey::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, HostKey::KeypadPeriod},
};

KeyPress pressOf(const SDL_KeyboardEvent& key) {
    KeyPress press;
    press.key = keyOfCode(key.keysym.sym);
    for (const auto& place : keypadPlaces)
        if (place.code == key.keysym.scancode) press.key = place.key;
    if (key.keysym.sym >= 'a' && key.keysym.sym <= 'z') press.letter = static_cast<char>(key.keysym.sym);
    press.ctrl = key.keysym.mod & (KMOD_LCTRL | KMOD_RCTRL);
    press.alt = key.keysym.mod & (KMOD_LALT | KMOD_RALT);
    press.numLock = key.keysym.mod & KMOD_NUM;
    return press;
}

SDL_KeyboardEvent sdlKey(FuzzedDataProvider& in) {
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.repeat = in.ConsumeIntegral<uint8_t>();
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: key.keysym.sym = in.ConsumeIntegral<int32_t>(); break;
    case 1: key.keysym.sym = in.ConsumeIntegralInRange(0, 255); break;
    default: key.keysym.sym = knownCodes[in.ConsumeIntegralInRange<size_t>(0, std::size(knownCodes) - 1)]; break;
    }
    // SDL's scan codes, all of them (nothing else arrives in the enum), the
    // keypad's often.
    if (in.ConsumeBool())
        key.keysym.scancode = keypadPlaces[in.ConsumeIntegralInRange<size_t>(0, std::size(keypadPlaces) - 1)].code;
    else
        key.keysym.scancode = static_cast<SDL_Scancode>(in.ConsumeIntegralInRange(0, SDL_NUM_SCANCODES - 1));
    key.keysym.mod = in.ConsumeIntegral<uint16_t>();
    return key;
}

// --- typed text ---

// Pieces of typed text and the bytes they give.
struct Piece {
    const char* utf8;
    const char* bytes;
};
constexpr Piece withByte[] = {
    {"\xC3\x87", "\x80"},     {"\xC3\xBC", "\x81"},     {"\xC3\xA9", "\x82"},     {"\xC3\xA4", "\x84"},
    {"\xC3\x84", "\x8E"},     {"\xC3\xB6", "\x94"},     {"\xC3\x96", "\x99"},     {"\xC3\x9C", "\x9A"},
    {"\xC2\xA3", "\x9C"},     {"\xC3\x9F", "\xE1"},     {"\xCF\x80", "\xE3"},     {"\xC2\xB5", "\xE6"},
    {"\xC2\xB1", "\xF1"},     {"\xC2\xB0", "\xF8"},     {"\xC2\xB2", "\xFD"},     {"\xC2\xA0", "\xFF"},
    {"\xE2\x96\x91", "\xB0"}, {"\xE2\x94\x80", "\xC4"}, {"\xE2\x95\x90", "\xCD"}, {"\xE2\x96\x88", "\xDB"},
    {"\xE2\x98\xBA", "\x01"}, {"\xE2\x99\xA5", "\x03"}, {"\xE2\x8C\x82", "\x7F"},
};
// Characters code page 437 lacks (the euro, a Romanian letter, a Chinese
// one, an emoji, the replacement character itself) and broken UTF-8.
constexpr const char* withoutByte[] = {"\xE2\x82\xAC", "\xC4\x83", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\xEF\xBF\xBD"};
constexpr const char* truncatedStarts[] = {"\xC3", "\xE2\x82", "\xF0\x9F\x98"};

// Text of such pieces, and the bytes it must give. A truncated character
// is never followed by a stray continuation byte, which would complete it.
void knownText(FuzzedDataProvider& in, std::string& utf8, std::string& bytes) {
    bool truncatedLast = false;
    for (int n = in.ConsumeIntegralInRange(0, 16); n > 0; --n) {
        int kind = in.ConsumeIntegralInRange(0, 4);
        if (kind == 4 && truncatedLast) kind = 0;
        truncatedLast = false;
        switch (kind) {
        case 0: {
            char c = static_cast<char>(in.ConsumeIntegralInRange(0x20, 0x7E));
            utf8 += c;
            bytes += c;
            break;
        }
        case 1: {
            const Piece& piece = withByte[in.ConsumeIntegralInRange<size_t>(0, std::size(withByte) - 1)];
            utf8 += piece.utf8;
            bytes += piece.bytes;
            break;
        }
        case 2: utf8 += withoutByte[in.ConsumeIntegralInRange<size_t>(0, std::size(withoutByte) - 1)]; break;
        case 3:
            utf8 += truncatedStarts[in.ConsumeIntegralInRange<size_t>(0, std::size(truncatedStarts) - 1)];
            truncatedLast = true;
            break;
        default: utf8 += static_cast<char>(in.ConsumeIntegralInRange(0x80, 0xBF)); break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);

    SDL_KeyboardEvent key = sdlKey(in);
    checkPress(pressOf(key), sdlKeyText(key), sdlIsFullscreenToggle(key), "SDL's ");

    // A press as a host names it, the keys beyond the named ones included.
    KeyPress press;
    press.key = static_cast<HostKey>(in.ConsumeIntegralInRange(-1, static_cast<int>(HostKey::KeypadEnter) + 1));
    press.letter = in.ConsumeBool() ? 'c' : in.ConsumeIntegral<char>();
    press.ctrl = in.ConsumeBool();
    press.alt = in.ConsumeBool();
    press.numLock = in.ConsumeBool();
    checkPress(press, keyTextOf(press), isFullscreenToggle(press), "");

    std::string utf8, expected;
    knownText(in, utf8, expected);
    if (typedBytes(utf8.c_str()) != expected)
        fuzz::fail("typed " + bytesText(utf8) + " gave " + bytesText(typedBytes(utf8.c_str())) + ", not " +
                   bytesText(expected));

    // Typed text as SDL hands it over, NUL-terminated and not necessarily
    // well-formed UTF-8.
    std::string typed = in.ConsumeRandomLengthString(64);
    typed.resize(typed.find('\0') == std::string::npos ? typed.size() : typed.find('\0'));
    std::string bytes = typedBytes(typed.c_str());
    if (bytes.size() > typed.size()) fuzz::fail("typed text gave more bytes than it has");
    if (bytes.find('\0') != std::string::npos) fuzz::fail("typed text gave a NUL key");

    // What the game shows, typed back.
    std::string shown = in.ConsumeRemainingBytesAsString();
    std::erase(shown, '\0');
    if (typedBytes(cp437ToUtf8(shown).c_str()) != shown) fuzz::fail("code page 437 text typed back differs");
    if (typedBytes(cp437ToUtf8(bytes).c_str()) != bytes) fuzz::fail("typed bytes typed back differ");
    return 0;
}
