// What the ends from outside share on every system, however the system
// tells of them (a signal on Unix, a console event on Windows): the first
// one is noted and wakes the main thread's wait, and the main thread ends
// the game at its next poll, wait or picture, where the core's state is
// whole.
#include <SDL.h>

#include <atomic>

#include "host/sdl/sdl_signals.h"
#include "machine/host.h"
#include "machine/program_end.h"

namespace {

std::atomic<int> caught{0};
// Set once SDL's event queue is up: a wake-up pushed before that has
// nowhere to go, and the start looks at the signal itself instead.
std::atomic<bool> queueUp{false};

}  // namespace

bool sdlNoteSignal(int signal) {
    int expected = 0;
    if (!caught.compare_exchange_strong(expected, signal)) return false;
    if (queueUp) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    return true;
}

int sdlSignalCaught() { return caught.load(); }

void sdlSignalsCanWake() { queueUp = true; }

void sdlEndOnSignal() {
    if (int signal = caught.load()) {
        setEndCause(EndCause::Signal);
        hostExit(128 + signal);
    }
}
