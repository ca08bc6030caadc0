// The SDL2 window host: the real keyboard, stick, clock and window behind
// the machine. Its start and the machine's calls of it are here; each call
// hands its work on to the part of the host it concerns.
#include "host/sdl/sdl_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "demo/demo.h"
#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/sdl_pacing.h"
#include "host/sdl/sdl_signals.h"
#include "host/sdl/sdl_streams.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace {

// Without a blinking cursor a wait still wakes now and then, which costs
// nothing measurable and keeps the window's contents fresh.
constexpr Uint32 idleWakeMilliseconds = 500;

std::thread::id hostThread;

[[noreturn]] void stopWithoutWindow(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    SDL_Quit();
    // A demo being recorded ends here too.
    std::exit(machineEnd(1));
}

// SDL falls back to drivers that show nothing when there is no display;
// those count only when asked for by name.
bool showsNothing() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

bool startSdl() {
    // The polls and waits read the sticks themselves (see sdl_pacing.cpp).
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    // Joystick and game controller come up with the video in one call, so
    // that a stick already plugged in is seen from the start.
    bool up = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    // A machine without a joystick service can still play on the keyboard.
    if (!up) up = SDL_Init(SDL_INIT_VIDEO) == 0;
    if (up && showsNothing()) {
        SDL_SetError("no display found");
        return false;
    }
    return up;
}

}  // namespace

bool sdlOnMainThread() { return std::this_thread::get_id() == hostThread; }

// --- start ---

void sdlHostStart(const WindowRequest* request) {
    hostThread = std::this_thread::get_id();
    sdlCatchSignals();
    // main starts a demo before the window opens, so that one it cannot
    // write or read ends the program without a window; the demo taps the
    // machine from then on, and the fresh machine keeps the tap.
    const InputTap* demoTap = machine.tap;
    machineReset();
    machine.tap = demoTap;
    std::string message;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Before SDL opens the display: a display that goes away at any time
    // after is the game's one line.
    sdlWatchDisplay();
    if (!startSdl()) stopWithoutWindow(sdlNoWindowMessage());
    WindowStart start = sdlChooseWindow(request);
    if (!sdlOpenWindow(start, message)) stopWithoutWindow(message);
    sdlFindDisplayConnection();
    sdlTakeKeysAsTheyCome();
    sdlSignalsCanWake();
    // The window manager has placed and sized the window by now.
    sdlDrainEvents();
    sdlNoteWindowStart(start);
    SDL_StartTextInput();
    sdlOpenFirstStick();
    sdlPresentNow();
    sdlEndOnSignal();
}

// --- the host boundary ---

void hostPollEvents() {
    sdlTakeEventsIn();
    sdlRestAfterPoll(sdlPresentIfChanged());
}

void hostWaitEvents() { sdlWaitForEvents(idleWakeMilliseconds); }

void hostWaitEventsFor(int milliseconds) { sdlWaitForEvents(milliseconds < 0 ? 0 : milliseconds); }

void hostPresent() {
    sdlDrainEvents();
    sdlEndOnSignal();
    if (machine.console.kind == ScreenKind::Graphics) sdlPaceFrame();
    sdlPresentNow();
    sdlNotePictureShown();
}

void hostExit(int status) {
    // An end that comes while the last screen stays (a signal, the display
    // gone) ends with its own status: the demo has had its end already.
    static bool demoEnded = false;
    if (!demoEnded) {
        demoEnded = true;
        // The demo's end ends the playback too.
        bool playback = demo.mode == DemoMode::Playing;
        status = machineEnd(status);
        if (sdlLastScreenStays(playback)) sdlHoldLastScreen();
    }
    sdlSaveSettings();
    // The window goes before the echo, which may wait for a reader; a
    // display already gone is told nothing more.
    if (!sdlDisplayGone()) sdlCloseWindow();
    std::fflush(stdout);
    // The last text screen stays readable in the terminal that started us,
    // after a timed playback's figures.
    // A reader that takes nothing for a second, or has gone, is not waited
    // for: the game ends with its own status all the same.
    std::string out = demo.report;
    if (machine.console.kind == ScreenKind::Text) out += textScreenUtf8();
    if (!out.empty()) sdlWriteOut(out);
    std::fflush(stderr);
    // The process ends at once: SDL's other parts need no taking down, and
    // the program's exit handlers would run while its threads still use it.
    std::_Exit(status);
}
