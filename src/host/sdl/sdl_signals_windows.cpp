// Ctrl+C or Ctrl+Break in the console that started the game, the console
// closed, the user logging off: the game ends as at a normal end (the
// window closes, the last text screen stays in the console), with the
// status the game gives the matching signal on Linux.
//
// Windows calls the handler on a thread of its own. It notes the event and
// wakes the main thread's wait; the main thread ends the game at its next
// poll, wait or picture, where the core's state is whole. The handler does
// not return until then: for a closed console, Windows ends the process
// as soon as it does.
#include "host/sdl/sdl_signals.h"

#include <SDL.h>
#include <windows.h>

#include <atomic>

#include "machine/host.h"
#include "machine/program_end.h"

namespace {

// A main thread that reaches no poll in this time is not waited for any
// longer. Windows gives a closed console's process five seconds in all.
constexpr DWORD graceMilliseconds = 2000;

// The numbers of the Unix signals whose ends these are.
constexpr int interrupt = 2, hangUp = 1, terminate = 15;

std::atomic<int> caught{0};
std::atomic<bool> queueUp{false};

BOOL WINAPI takeEvent(DWORD event) {
    int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? interrupt
                 : event == CTRL_CLOSE_EVENT                        ? hangUp
                                                                    : terminate;
    int expected = 0;
    // A second event while the first is being handled: the first one's
    // wait goes on.
    if (!caught.compare_exchange_strong(expected, signal)) {
        Sleep(INFINITE);
        return TRUE;
    }
    if (queueUp) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
    Sleep(graceMilliseconds);
    static const char line[] = "irrgarten: ended by a signal while the window did not answer\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, sizeof line - 1, &written, nullptr);
    ExitProcess(128 + signal);
}

}  // namespace

// Windows has no broken-pipe signal: a write to a pipe nobody reads simply
// fails.
void sdlIgnoreBrokenPipes() {}

void sdlCatchSignals() {
    SetConsoleCtrlHandler(takeEvent, TRUE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

void sdlSignalsCanWake() { queueUp = true; }

void sdlEndOnSignal() {
    if (int signal = caught.load()) {
        setEndCause(EndCause::Signal);
        hostExit(128 + signal);
    }
}
