// The SDL2 window host: the real keyboard, stick, clock and window behind
// the machine.
#include "host/sdl/sdl_host.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "machine/console.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "host/sdl/sdl_host_internal.h"

namespace {

// Without a blinking cursor a wait still wakes now and then, which costs
// nothing measurable and keeps the window's contents fresh.
constexpr Uint32 idleWakeMilliseconds = 500;

// SDL's own wait, with a stick open, does not sleep on the display: it
// reads the sticks and sleeps one millisecond, over and over, a thousand
// wakes a second for a game that only waits (some 3 % of a core). So SDL
// leaves the sticks to us (the hint at the start): the polls and waits
// read them, and a wait for a game steered with a stick sleeps in slices
// this short, after each of which the stick is read again, so that a move,
// a press or the stick pulled out is seen within a slice, which no player
// notices. Any other wait reads the sticks only as it wakes anyway.
constexpr Uint32 stickSliceMilliseconds = 10;

// The calibration screen reads the stick as fast as it can, and a stick at
// rest changes nothing. After this many polls without a new picture, a poll
// gives the processor back for two milliseconds, which no player notices;
// the joystick walk shows a picture every five polls and never rests.
constexpr int busyPollsBeforeRest = 12;
int pollsSincePicture = 0;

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
    // The polls and waits read the sticks themselves (see the waits).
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

// The walk polls several times for each frame it draws, some tens of
// microseconds apart, and asking the display server for news at every poll
// cost more than drawing the frame. The display is read once a millisecond
// at most; the stick, and what is in SDL's queue already (keys taken in,
// events pushed), at every poll.
Uint64 displayReadAt = ~Uint64{0};

void drainEvents() {
    sdlReadSticks();
    Uint64 now = SDL_GetTicks64();
    if (now != displayReadAt) {
        displayReadAt = now;
        SDL_PumpEvents();
    }
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdlHandleEvent(event);
}

// What every poll and wait does with what came: the events taken, a stick
// gliding on a step, a signal's end.
void takeEventsIn() {
    drainEvents();
    sdlGlideStick();
    sdlEndOnSignal();
}

// An event from SDL's queue, if one is there; SDL reads the display for
// it only when the display may have sent something since it last looked.
bool takeEvent(SDL_Event& event, bool displayMayHaveSent) {
    if (!displayMayHaveSent && !SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return false;
    return SDL_PollEvent(&event);
}

// Until an event comes, the cursor blinks or the time is up: one event
// taken, or none.
bool takeEventWithin(Uint32 milliseconds, SDL_Event& event) {
    Uint64 due = SDL_GetTicks64() + milliseconds;
    bool displayMayHaveSent = true;
    for (;;) {
        sdlReadSticks();
        if (takeEvent(event, displayMayHaveSent)) return true;
        Uint64 now = SDL_GetTicks64();
        Uint32 left = now < due ? static_cast<Uint32>(due - now) : 0;
        if (left == 0) return false;
        bool stickWatched = sdlStickWatched();
        Uint32 slice = sdlWaitSlice(left, stickWatched);
        int said = stickWatched ? sdlSleepOnDisplay(slice) : -1;
        if (said >= 0) {
            displayMayHaveSent = said > 0;
        } else if (SDL_WaitEventTimeout(&event, static_cast<int>(slice))) {
            return true;
        } else if (!stickWatched) {
            return false;
        }
    }
}

void waitForEventsUpTo(int milliseconds) {
    sdlPresentIfChanged();
    Uint32 timeout = sdlMillisecondsToNextBlink(static_cast<Uint32>(milliseconds));
    if (timeout > static_cast<Uint32>(milliseconds)) timeout = static_cast<Uint32>(milliseconds);
    SDL_Event event;
    if (takeEventWithin(timeout, event)) sdlHandleEvent(event);
    takeEventsIn();
    sdlPresentIfChanged();
}

}  // namespace

// --- the waits ---

Uint32 sdlWaitSlice(Uint32 untilDue, bool stickWatched) {
    return stickWatched && untilDue > stickSliceMilliseconds ? stickSliceMilliseconds : untilDue;
}

bool sdlOnMainThread() { return std::this_thread::get_id() == hostThread; }

// --- start ---

void sdlHostStart(const WindowRequest* request) {
    hostThread = std::this_thread::get_id();
    sdlCatchSignals();
    machineReset();
    std::string message;
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!startSdl()) stopWithoutWindow(sdlNoWindowMessage());
    WindowStart start = sdlChooseWindow(request);
    if (!sdlOpenWindow(start, message)) stopWithoutWindow(message);
    sdlWatchDisplay();
    sdlFindDisplayConnection();
    sdlTakeKeysAsTheyCome();
    sdlSignalsCanWake();
    // The window manager has placed and sized the window by now.
    drainEvents();
    sdlNoteWindowStart(start);
    SDL_StartTextInput();
    sdlOpenFirstStick();
    sdlPresentNow();
    sdlEndOnSignal();
}

// --- the host boundary ---

void hostPollEvents() {
    takeEventsIn();
    unsigned shownBefore = sdl.presentedVersion;
    sdlPresentIfChanged();
    if (sdl.presentedVersion != shownBefore) pollsSincePicture = 0;
    if (++pollsSincePicture < busyPollsBeforeRest || sdl.asFastAsPossible) return;
    pollsSincePicture = 0;
    SDL_Delay(2);
    drainEvents();
}

void hostWaitEvents() { waitForEventsUpTo(idleWakeMilliseconds); }

void hostWaitEventsFor(int milliseconds) { waitForEventsUpTo(milliseconds < 0 ? 0 : milliseconds); }

void hostPresent() {
    drainEvents();
    sdlEndOnSignal();
    if (machine.console.kind == ScreenKind::Graphics) sdlPaceFrame();
    sdlPresentNow();
    pollsSincePicture = 0;
}

int hostTimeOfDayCentiseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // A leap second counts as the last second of its minute.
    if (seconds > 86399) seconds = 86399;
    return seconds * 100 + static_cast<int>(now.tv_nsec / 10000000);
}

void hostExit(int status) {
    status = machineEnd(status);
    sdlSaveSettings();
    // The last text screen stays readable in the terminal that started us.
    if (machine.console.kind == ScreenKind::Text) {
        std::string text = textScreenUtf8();
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    std::fflush(stdout);
    std::fflush(stderr);
    // The process ends at once and the display server closes the window
    // with our connection. Taking SDL down piece by piece instead let its
    // helpers still write to the window already destroyed, which the X
    // server answers with an error that ends the program with status 1.
    std::_Exit(status);
}
