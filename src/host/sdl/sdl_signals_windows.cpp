// Ctrl+C or Ctrl+Break in the console that started the game, the console
// closed, the user logging off: the game ends as at a normal end (the
// last text screen stays in the console), with the status the game gives
// the matching signal on Linux.
//
// Windows calls the handler on a thread of its own. It notes the event and
// wakes the main thread's wait; the main thread ends the game at its next
// poll, wait or picture, where the core's state is whole.
#include "host/sdl/sdl_signals.h"

#include <SDL.h>
#include <windows.h>

#include <thread>

namespace {

// Windows gives a closed console's process five seconds in all.
constexpr DWORD graceMilliseconds = 2000;

// The numbers of the Unix signals whose ends these are.
constexpr int interrupt = 2, hangUp = 1, terminate = 15;

// A main thread that reaches no poll within the grace time is not waited
// for any longer: the game ends from here, without the screen's echo.
[[noreturn]] void endAfterGrace(int signal) {
    Sleep(graceMilliseconds);
    static const char line[] = "irrgarten: ended by a signal while the window did not answer\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, sizeof line - 1, &written, nullptr);
    ExitProcess(128 + signal);
}

BOOL WINAPI takeEvent(DWORD event) {
    int signal = event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? interrupt
                 : event == CTRL_CLOSE_EVENT                        ? hangUp
                                                                    : terminate;
    if (sdlNoteSignal(signal)) std::thread(endAfterGrace, signal).detach();
    // Ctrl+C and Ctrl+Break are taken once the handler returns; for the
    // other events Windows ends the process then, so the handler waits for
    // the main thread's end, or the grace time's.
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    Sleep(INFINITE);
    return TRUE;
}

}  // namespace

// Windows has no broken-pipe signal: a write to a pipe nobody reads simply
// fails.
void sdlIgnoreBrokenPipes() {}

void sdlCatchSignals() {
    SetConsoleCtrlHandler(takeEvent, TRUE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool sdlConsoleEnded() { return sdlSignalCaught() != 0; }
