// The window host's keyboard: SDL key presses and typed text become the
// game's key texts, in the order typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/common/input_mapping.h"
#include "host/sdl/sdl_input.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "machine/host.h"
#include "sdl_host_fixture.h"

namespace {

SDL_KeyboardEvent keyPress(SDL_Keycode sym, Uint16 mod = KMOD_NONE, SDL_Scancode code = SDL_SCANCODE_UNKNOWN,
                           Uint8 repeat = 0) {
    SDL_KeyboardEvent key{};
    key.type = SDL_KEYDOWN;
    key.state = SDL_PRESSED;
    key.repeat = repeat;
    key.keysym.sym = sym;
    key.keysym.scancode = code == SDL_SCANCODE_UNKNOWN ? SDL_GetScancodeFromKey(sym) : code;
    key.keysym.mod = mod;
    return key;
}

// Two characters, a NUL and then the scan code. The NUL is built by count because a string made
// from the literal "\0" would be empty.
std::string nul(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

class SdlKeys : public ::testing::Test {
protected:
    void SetUp() override {
        startTestHost();
        // Events left by an earlier test or by the start of the host would otherwise mix with the
        // ones this test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        clearKeyQueue();
    }

    // Empties the queue as it reads, so a second call finds nothing. An empty text from readKey
    // marks the end; keys that start with NUL are not empty and do not stop the loop.
    static std::vector<std::string> queuedKeys() {
        std::vector<std::string> keys;
        for (std::string key; !(key = readKey()).empty();) keys.push_back(key);
        return keys;
    }

    // 0 is a key the host took in as it came, 1 an event left in SDL's queue.
    static void push(SDL_Event event) { ASSERT_GE(SDL_PushEvent(&event), 0) << SDL_GetError(); }
    static void pushKey(const SDL_KeyboardEvent& key) {
        // SDL_Event is a union whose members all begin with the type, so copying the key event in
        // also sets event.type.
        SDL_Event event{};
        event.key = key;
        push(event);
    }
    static void pushText(const char* utf8) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        // The event holds a fixed array: longer text would be cut to fit, and the end is still
        // marked with a NUL.
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        push(event);
    }
};

// --- single keys ---

TEST_F(SdlKeys, KeyPressesGiveTheirKeyTexts) {
    struct Case {
        SDL_KeyboardEvent key;
        std::string text;
        const char* what;
    };
    // An empty text means the press alone gives no key. Letters must be empty here, since their
    // text event follows and they would otherwise count twice. Ctrl turns Left from 75 into 115
    // and Right from 77 into 116, on the keypad too, but leaves Up at 72.
    const Case cases[] = {
        {keyPress(SDLK_ESCAPE), "\x1b", "Esc"},
        {keyPress(SDLK_RETURN), "\r", "Enter"},
        {keyPress(SDLK_KP_ENTER), "\r", "keypad Enter"},
        {keyPress(SDLK_BACKSPACE), "\b", "Backspace"},
        {keyPress(SDLK_TAB), "\t", "Tab"},
        {keyPress(SDLK_UP), nul(72), "up"},
        {keyPress(SDLK_DOWN), nul(80), "down"},
        {keyPress(SDLK_LEFT), nul(75), "left"},
        {keyPress(SDLK_RIGHT), nul(77), "right"},
        {keyPress(SDLK_PAGEUP), nul(73), "Page Up"},
        {keyPress(SDLK_PAGEDOWN), nul(81), "Page Down"},
        {keyPress(SDLK_HOME), nul(71), "Home"},
        {keyPress(SDLK_END), nul(79), "End"},
        {keyPress(SDLK_INSERT), nul(82), "Insert"},
        {keyPress(SDLK_DELETE), nul(83), "Delete"},
        {keyPress(SDLK_F1), nul(59), "F1"},
        {keyPress(SDLK_F5), nul(63), "F5"},
        {keyPress(SDLK_F10), nul(68), "F10"},
        {keyPress(SDLK_LEFT, KMOD_LCTRL), nul(115), "Ctrl+Left"},
        {keyPress(SDLK_RIGHT, KMOD_RCTRL), nul(116), "Ctrl+Right"},
        {keyPress(SDLK_UP, KMOD_LCTRL), nul(72), "Ctrl+Up is still up"},
        {keyPress(SDLK_c, KMOD_LCTRL), "\x03", "Ctrl+C"},
        {keyPress(SDLK_PAUSE, KMOD_LCTRL), "\x03", "Ctrl+Break"},
        {keyPress(SDLK_KP_8, KMOD_NONE), nul(72), "keypad 8 without Num Lock"},
        {keyPress(SDLK_KP_3, KMOD_NONE), nul(81), "keypad 3 without Num Lock"},
        {keyPress(SDLK_KP_4, KMOD_LCTRL), nul(115), "Ctrl+keypad 4 without Num Lock"},
        {keyPress(SDLK_KP_6, KMOD_RCTRL), nul(116), "Ctrl+keypad 6 without Num Lock"},
        {keyPress(SDLK_KP_8, KMOD_NUM), "", "keypad 8 with Num Lock: typed text"},
        {keyPress(SDLK_a), "", "a letter: typed text"},
        {keyPress(SDLK_c), "", "c without Ctrl: typed text"},
        {keyPress(SDLK_F11), "", "F11: fullscreen"},
        {keyPress(SDLK_RETURN, KMOD_LALT), "", "Alt+Enter: fullscreen"},
        {keyPress(SDLK_F12), "", "F12"},
        {keyPress(SDLK_LSHIFT), "", "Shift alone"},
    };
    // The texts are mostly unprintable, so a failure names the key in words.
    for (const Case& c : cases) EXPECT_EQ(sdlKeyText(c.key), c.text) << c.what;
}

TEST_F(SdlKeys, TypedTextBecomesCodePage437Bytes) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"a", "a"},
        {"ö", "\x94"},
        {"ÄÖÜäüß", "\x8e\x99\x9a\x84\x81\xe1"},
        {" ", " "},  // the space, not the NUL that shows the same
        {"1 2", "1 2"},
        {"←↑→↓", "\x1b\x18\x1a\x19"},
        {"€", ""},  // no such character in the code page
        {"a€b", "ab"},
        {"\xff"
         "a",
         "a"},         // a broken byte is dropped, the rest kept
        {"\xc3", ""},  // cut off in the middle of a character
        {"😀x", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(typedBytes(c.utf8), c.bytes) << c.utf8;
}

// --- the queue ---

TEST_F(SdlKeys, EventsQueueInTheOrderTypedWithEveryRepeat) {
    pushText("J");
    pushKey(keyPress(SDLK_RETURN));
    pushKey(keyPress(SDLK_UP));
    pushKey(keyPress(SDLK_UP, KMOD_NONE, SDL_SCANCODE_UNKNOWN, 1));
    pushKey(keyPress(SDLK_UP, KMOD_NONE, SDL_SCANCODE_UNKNOWN, 1));
    pushText("öa");
    pushKey(keyPress(SDLK_ESCAPE));
    hostPollEvents();
    EXPECT_EQ(queuedKeys(), (std::vector<std::string>{"J", "\r", nul(72), nul(72), nul(72), "\x94", "a", "\x1b"}));
}

TEST_F(SdlKeys, FullscreenTogglesNeverReachTheQueue) {
    pushKey(keyPress(SDLK_F11));
    pushKey(keyPress(SDLK_RETURN, KMOD_RALT));
    pushText("x");
    // A repeat while Alt+Enter is held must not pass for a plain Enter, which would queue "\r".
    // The "x" before it shows that ordinary keys still get through.
    pushKey(keyPress(SDLK_RETURN, KMOD_LALT, SDL_SCANCODE_UNKNOWN, 1));
    hostPollEvents();
    EXPECT_EQ(queuedKeys(), (std::vector<std::string>{"x"}));
}

TEST_F(SdlKeys, NoKeyIsLostWhileTheGameIsBusy) {
    // Many presses pile up before the game looks again.
    std::vector<std::string> expected;
    // The letters cycle, so a lost or swapped key shows up in the comparison: the last one, at i =
    // 499, is 499 % 26 = 5, an "f".
    for (int i = 0; i < 500; ++i) {
        char letter = static_cast<char>('a' + i % 26);
        pushText(std::string(1, letter).c_str());
        expected.emplace_back(1, letter);
    }
    EXPECT_EQ(queuedKeys(), expected);
}

TEST_F(SdlKeys, WaitingTakesInTheKeysThatCame) {
    pushText("k");
    pushKey(keyPress(SDLK_DOWN));
    // Both keys came before this call, so it has to return for them; waiting for something newer
    // would hang the test.
    hostWaitEvents();
    // Counted before queuedKeys, which takes the keys out.
    EXPECT_EQ(keysWaiting(), 2);
    EXPECT_EQ(queuedKeys(), (std::vector<std::string>{"k", nul(80)}));
}

// --- leaving ---

TEST_F(SdlKeys, ClosingTheWindowEndsTheProgramWithStatusZero) {
    // In this style the child process runs the test program afresh instead of going on from a bare
    // fork, which does not carry over other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The status 7 is reached only if hostPollEvents returns, so a status of 0 shows that the poll
    // itself ended the program.
    EXPECT_EXIT(
        {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
            SDL_PushEvent(&event);
            hostPollEvents();
            std::exit(7);
        },
        testing::ExitedWithCode(0), "");
    // A quit request is a different event from closing the window and must end the program the
    // same way.
    EXPECT_EXIT(
        {
            SDL_Event event{};
            event.type = SDL_QUIT;
            SDL_PushEvent(&event);
            hostPollEvents();
            std::exit(7);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(SdlKeys, TimeOfDayIsTheLocalClockInHundredths) {
    time_t now = time(nullptr);
    tm local;
    localtime_r(&now, &local);
    // For example, 13:05:09 is 46800 + 300 + 9 = 47109 seconds, or 4710900 hundredths.
    int expected = (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 100;
    int got = hostTimeOfDayCentiseconds();
    EXPECT_GE(got, 0);
    // A day has 24 * 3600 * 100 = 8640000 hundredths, so the count starts again at 0 before
    // reaching that.
    EXPECT_LT(got, 8640000);
    // Within two seconds of the same reading (or across midnight).
    int difference = (got - expected + 8640000) % 8640000;
    // The difference is taken around the day: 50 read just after midnight against 8639900 gives
    // 150, not a huge negative number. A reading slightly behind wraps to just under a full day,
    // hence the second half of the test.
    EXPECT_TRUE(difference < 200 || difference > 8640000 - 200) << got << " vs " << expected;
}

}  // namespace
