// The window host's time between the game's calls: the frames paced to the
// display, the waits asleep until something comes, and the polls of a
// screen at rest given a moment's rest.
#include "host/sdl/sdl_pacing.h"

#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_input.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"

namespace {

constexpr int fallbackRefreshRate = 60;

Uint64 nextFrameDue = 0;  // performance-counter ticks; 0 before the first frame

// SDL's own wait, with a stick open, does not sleep on the display: it
// reads the sticks and sleeps one millisecond, over and over, a thousand
// wakes a second for a game that only waits (some 3 % of a core). So SDL
// leaves the sticks to us (the hint at the host's start): the polls and
// waits read them, and a wait for a game steered with a stick sleeps in
// slices this short, after each of which the stick is read again, so that
// a move, a press or the stick pulled out is seen within a slice, which no
// player notices. Any other wait reads the sticks only as it wakes anyway.
constexpr Uint32 stickSliceMilliseconds = 10;

// The calibration screen reads the stick as fast as it can, and a stick at
// rest changes nothing. After this many polls without a new picture, a poll
// gives the processor back for two milliseconds, which no player notices;
// the joystick walk shows a picture every five polls and never rests.
constexpr int busyPollsBeforeRest = 12;
int pollsSincePicture = 0;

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

}  // namespace

// --- frames ---

Uint64 sdlFrameWait(Uint64 now, Uint64& due, Uint64 period) {
    if (due == 0 || now >= due + period) {
        due = now + period;
        return 0;
    }
    Uint64 wait = now < due ? due - now : 0;
    due += period;
    return wait;
}

// The display's refresh period exactly (16.67 ms at 60 Hz, not 16), so that
// frames neither pile up nor skip a refresh.
void sdlPaceFrame() {
    if (sdlPacing.asFastAsPossible) return;
    SDL_DisplayMode mode;
    int rate = fallbackRefreshRate;
    if (sdlWindow.window && SDL_GetWindowDisplayMode(sdlWindow.window, &mode) == 0 && mode.refresh_rate > 0)
        rate = mode.refresh_rate;
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 wait = sdlFrameWait(SDL_GetPerformanceCounter(), nextFrameDue, frequency / static_cast<Uint64>(rate));
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000 / frequency));
}

// --- the waits ---

void sdlWaitForEvents(int milliseconds) {
    sdlPresentIfChanged();
    Uint32 timeout = sdlMillisecondsToNextBlink(static_cast<Uint32>(milliseconds));
    if (timeout > static_cast<Uint32>(milliseconds)) timeout = static_cast<Uint32>(milliseconds);
    SDL_Event event;
    if (takeEventWithin(timeout, event)) sdlHandleEvent(event);
    sdlTakeEventsIn();
    sdlPresentIfChanged();
}

Uint32 sdlWaitSlice(Uint32 untilDue, bool stickWatched) {
    return stickWatched && untilDue > stickSliceMilliseconds ? stickSliceMilliseconds : untilDue;
}

// --- the polls ---

void sdlRestAfterPoll(bool newPicture) {
    if (newPicture) pollsSincePicture = 0;
    if (++pollsSincePicture < busyPollsBeforeRest || sdlPacing.asFastAsPossible) return;
    pollsSincePicture = 0;
    SDL_Delay(2);
    sdlDrainEvents();
}

void sdlNotePictureShown() { pollsSincePicture = 0; }
