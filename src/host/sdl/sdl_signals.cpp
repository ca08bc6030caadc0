// Ctrl+C in the terminal, a closed terminal, a kill: the game ends as at a
// normal end (the window closes, the last text screen stays in the
// terminal), with the status a shell expects of a program a signal ended.
//
// No signal handler runs at all: the signals are blocked in every thread
// and taken by a thread of our own with sigwait, which notes the signal and
// wakes the main thread's wait. The main thread ends the game at its next
// poll, wait or picture, where the core's state is whole.
#include "host/sdl/sdl_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <thread>

namespace {

// A main thread that reaches no poll in this time (a display that no
// longer answers a picture) is not waited for any longer.
constexpr time_t graceSeconds = 2;

sigset_t ending;

void takeSignals() {
    int signal = 0;
    if (sigwait(&ending, &signal) != 0) return;
    sdlNoteSignal(signal);
    // A second signal, or the grace time running out, ends the game from
    // here, without the screen's echo: the main thread may be in the
    // middle of anything.
    timespec grace{graceSeconds, 0};
    sigtimedwait(&ending, nullptr, &grace);
    static const char line[] = "irrgarten: ended by a signal while the window did not answer\n";
    ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    (void)written;
    _exit(128 + signal);
}

}  // namespace

void sdlIgnoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
}

void sdlCatchSignals() {
    sigemptyset(&ending);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction current {};
        // Ignored from the start (nohup, a job started in the background):
        // it stays ignored, as the one who started us asked.
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&ending, signal);
    }
    // Before any other thread exists, so that every thread SDL starts
    // inherits the mask and none of them is interrupted.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
    std::thread(takeSignals).detach();
    // SDL's own handlers would turn SIGINT and SIGTERM into a quit event,
    // which ends the game as if the window had been closed.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}
