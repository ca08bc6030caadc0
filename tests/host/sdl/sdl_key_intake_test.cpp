// Keys the window host takes in as SDL receives them: a burst larger than
// SDL's own queue, the wake-up they leave for a waiting game, and the
// modifiers the display server reports per key.
#include <gtest/gtest.h>
#include <SDL_syswm.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/keyboard.h"
#include "host/sdl/sdl_window.h"
#include "sdl_host_fixture.h"

namespace {

class SdlKeyIntake : public ::testing::Test {
protected:
    void SetUp() override {
        startTestHost();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        clearKeyQueue();
    }
    // A fullscreen toggle among a test's keys leaves the window as the
    // tests after it in the same process expect it.
    void TearDown() override {
        SDL_Window* window = sdlWindow.window;
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) SDL_SetWindowFullscreen(window, 0);
        clearKeyQueue();
    }

    static std::vector<std::string> queuedKeys() {
        hostPollEvents();
        std::vector<std::string> keys;
        for (std::string key; !(key = readKey()).empty();) keys.push_back(key);
        return keys;
    }
    // Whether SDL took the event, into the host's key queue or its own.
    static bool push(SDL_Event event) { return SDL_PushEvent(&event) >= 0; }
    static bool pushKey(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        event.key.keysym.mod = mod;
        return push(event);
    }
    static bool pushText(const char* utf8) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, utf8, sizeof event.text.text);
        return push(event);
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // What the X11 video driver sends ahead of the SDL events of an X event.
    static void pushXKeyEvent(int type, unsigned state) {
        static SDL_SysWMmsg message;
        message = SDL_SysWMmsg{};
        SDL_VERSION(&message.version);
        message.subsystem = SDL_SYSWM_X11;
        message.msg.x11.event.xkey.type = type;
        message.msg.x11.event.xkey.state = state;
        SDL_Event event{};
        event.syswm.type = SDL_SYSWMEVENT;
        event.syswm.msg = &message;
        push(event);
    }
#endif
};

std::string nul(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

// Each press is a key down, its text and a key up, as typed: three events
// a key, far more than SDL's queue holds (65535), all before the game looks.
TEST_F(SdlKeyIntake, BurstLargerThanSdlsQueueLosesNoKeyAndKeepsTheOrder) {
    constexpr int presses = 30000;
    std::vector<std::string> expected;
    int refused = 0;
    for (int i = 0; i < presses; ++i) {
        if (i % 3 == 2) {
            refused += !pushKey(SDL_KEYDOWN, SDLK_UP);
            refused += !pushKey(SDL_KEYUP, SDLK_UP);
            expected.push_back(nul(72));
            continue;
        }
        char letter = static_cast<char>('a' + i % 26);
        refused += !pushKey(SDL_KEYDOWN, SDLK_a + i % 26);
        refused += !pushText(std::string(1, letter).c_str());
        refused += !pushKey(SDL_KEYUP, SDLK_a + i % 26);
        expected.emplace_back(1, letter);
    }
    EXPECT_EQ(refused, 0) << SDL_GetError();
    std::vector<std::string> got = queuedKeys();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);
}

// A game waiting for a key wakes for it: the keys taken in leave one
// wake-up in SDL's queue, however many come before the game looks.
TEST_F(SdlKeyIntake, KeysTakenInLeaveOneWakeUpInSdlsQueue) {
    pushKey(SDL_KEYUP, SDLK_a);
    EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) << "a release wakes nobody";
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushText("a");
    pushKey(SDL_KEYUP, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_UP);
    SDL_Event queued[4];
    ASSERT_EQ(SDL_PeepEvents(queued, 4, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    EXPECT_EQ(queued[0].type, SDL_USEREVENT);
    EXPECT_EQ(queuedKeys(), (std::vector<std::string>{"a", nul(72)}));
    EXPECT_FALSE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) << "the wake-up taken with the keys";
}

#if defined(SDL_VIDEO_DRIVER_X11)
// SDL's own record of Ctrl and Alt can be stale in a fast burst; the X key
// event's state is what the player held.
TEST_F(SdlKeyIntake, ModifiersOfAKeyAreThoseTheDisplayReportedWithIt) {
    pushXKeyEvent(KeyPress, ControlMask);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);  // SDL missed the press of Ctrl
    pushXKeyEvent(KeyPress, 0);
    pushKey(SDL_KEYDOWN, SDLK_LEFT, KMOD_LCTRL);  // SDL missed its release
    pushXKeyEvent(KeyPress, ControlMask);
    pushKey(SDL_KEYDOWN, SDLK_c);
    pushXKeyEvent(KeyPress, Mod2Mask);  // Num Lock on: the keypad types digits
    pushKey(SDL_KEYDOWN, SDLK_KP_8);
    pushXKeyEvent(KeyPress, 0);
    pushKey(SDL_KEYDOWN, SDLK_KP_8, KMOD_NUM);
    pushXKeyEvent(KeyPress, Mod1Mask);  // Alt+Enter is the fullscreen toggle
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    // A key event without a report of its own (another X event came
    // between) keeps SDL's modifiers.
    pushXKeyEvent(KeyPress, 0);
    pushXKeyEvent(KeyRelease, 0);
    pushKey(SDL_KEYDOWN, SDLK_RIGHT, KMOD_RCTRL);
    EXPECT_EQ(queuedKeys(), (std::vector<std::string>{nul(115), nul(75), "\x03", nul(72), nul(116)}));
}
#endif

}  // namespace
