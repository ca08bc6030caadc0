// The hosts' key mapping under arbitrary key presses, as SDL reports them
// (any key code, scan code and modifiers) and as any host names them, and
// under arbitrary typed text: every key text it gives is one the game can
// take, one byte that is not NUL or NUL and a scan code, the fullscreen
// toggle gives none, and text typed in characters of code page 437 comes
// back as exactly those bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz/fuzz_check.h"
#include "host/common/input_mapping.h"
#include "host/sdl/sdl_input.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"

namespace {

// Random 32-bit numbers seldom name a key: mostly the keys the mapping
// knows, their neighbours, and plain characters.
SDL_Keycode keyCode(FuzzedDataProvider& in) {
    static const SDL_Keycode known[] = {
        SDLK_ESCAPE, SDLK_RETURN, SDLK_KP_ENTER, SDLK_BACKSPACE, SDLK_TAB,    SDLK_PAUSE,  SDLK_CANCEL,
        SDLK_c,      SDLK_UP,     SDLK_DOWN,     SDLK_LEFT,      SDLK_RIGHT,  SDLK_PAGEUP, SDLK_PAGEDOWN,
        SDLK_HOME,   SDLK_END,    SDLK_INSERT,   SDLK_DELETE,    SDLK_F1,     SDLK_F10,    SDLK_F11,
        SDLK_F12,    SDLK_KP_4,   SDLK_KP_6,     SDLK_KP_8,      SDLK_UNKNOWN};
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return in.ConsumeIntegral<int32_t>();
    case 1: return in.ConsumeIntegralInRange(0, 255);
    default: return known[in.ConsumeIntegralInRange<size_t>(0, sizeof known / sizeof known[0] - 1)];
    }
}

void checkKeyText(const std::string& text) {
    if (text.size() > 2) fuzz::fail("a key text of " + std::to_string(text.size()) + " bytes");
    if (text.size() == 1 && text[0] == '\0') fuzz::fail("a one-byte key text NUL");
    if (text.size() == 2 && text[0] != '\0') fuzz::fail("a two-byte key text that does not start with NUL");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);

    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.repeat = in.ConsumeIntegral<uint8_t>();
    key.keysym.sym = keyCode(in);
    // SDL's scan codes, all of them: nothing else arrives in the enum.
    key.keysym.scancode = static_cast<SDL_Scancode>(in.ConsumeIntegralInRange(0, SDL_NUM_SCANCODES - 1));
    key.keysym.mod = in.ConsumeIntegral<uint16_t>();
    checkKeyText(sdlKeyText(key));

    // A press as a host names it, the key beyond the named ones included.
    KeyPress press;
    press.key = static_cast<HostKey>(in.ConsumeIntegralInRange(-1, static_cast<int>(HostKey::KeypadEnter) + 1));
    press.letter = in.ConsumeIntegral<char>();
    press.ctrl = in.ConsumeBool();
    press.alt = in.ConsumeBool();
    press.numLock = in.ConsumeBool();
    std::string text = keyTextOf(press);
    checkKeyText(text);
    if (isFullscreenToggle(press) && !text.empty()) fuzz::fail("the fullscreen toggle gave the game a key");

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
