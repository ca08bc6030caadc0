// The last screen stays: a game that ends on a screen the player should
// read (the congratulation, *Break*, an error) keeps its window open on
// it until a key, a click or the window's close button, as the PC's
// screen kept the last one when the program had ended. Started from a
// menu there is no terminal to read it in afterwards.
//
// Nothing is drawn into the game's screen: the hint is in the title.
#include <SDL.h>

#include "host/sdl/sdl_display.h"
#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_signals.h"
#include "host/sdl/sdl_video.h"
#include "host/sdl/sdl_window.h"
#include "machine/machine.h"
#include "machine/program_end.h"

namespace {

// Without a blinking cursor the wait still wakes now and then, to look
// for a signal that came while the queue was not yet woken.
constexpr Uint32 idleWakeMilliseconds = 500;

// What ends the wait: a key pressed now (not one still held from the game,
// whose repeats go on), a click, the window closed.
bool endsTheWait(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: return !event.key.repeat;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_QUIT: return true;
    case SDL_WINDOWEVENT: return event.window.event == SDL_WINDOWEVENT_CLOSE;
    default: return false;
    }
}

}  // namespace

bool sdlLastScreenStays(bool playback) {
    // A playback shows a game already played; Esc and the ends from
    // outside (the window closed, a signal, the display gone) are the
    // player's own wish to be gone.
    EndCause cause = machine.endCause;
    bool readable = cause == EndCause::Exit || cause == EndCause::Break || cause == EndCause::Error;
    return readable && !playback && sdlWindow.window && !sdlDisplayGone() && sdlOnMainThread();
}

void sdlHoldLastScreen() {
    SDL_SetWindowTitle(sdlWindow.window, "Irrgarten - a key or a click ends");
    // The keys are no longer the game's: they stay in SDL's queue, and
    // what was typed before the end is not the answer to it.
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEBUTTONUP);
    sdlWindow.mustRedraw = true;
    for (;;) {
        sdlEndOnSignal();
        sdlPresentIfChanged();
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, static_cast<int>(sdlMillisecondsToNextBlink(idleWakeMilliseconds)))) continue;
        do {
            if (endsTheWait(event)) return;
            // Resized or uncovered, the window is drawn again.
            if (event.type == SDL_WINDOWEVENT) sdlHandleWindowEvent(event.window);
        } while (SDL_PollEvent(&event));
    }
}
