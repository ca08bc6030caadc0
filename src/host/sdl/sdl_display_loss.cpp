// The display server going away under the game (it ended, crashed, or the
// connection to it broke). Xlib's own report of that is two lines about
// requests and events, and its exit runs the program's exit handlers while
// other threads still use SDL; the game says in one line what happened,
// saves what the player changed, and ends at once.
//
// Also the one refusal of the server that is no fault: SDL's wake-up sent
// to a window that has just gone.
#include "host/sdl/sdl_display.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/sdl/sdl_host.h"
#include "host/sdl/sdl_window.h"
#include "machine/host.h"
#include "machine/program_end.h"

namespace {

std::atomic<bool> gone{false};
// The first thread to find the display gone ends the game; any other
// one that finds it too (Xlib holds them back meanwhile, or not) waits
// for that end.
std::atomic_flag ending = ATOMIC_FLAG_INIT;

[[noreturn]] void waitForTheEnd() {
    for (;;) pause();
}

// Xlib calls this from whichever thread found the connection gone; it must
// not return.
int displayGone(Display* display) {
    if (ending.test_and_set()) waitForTheEnd();
    gone = true;
    // Written whole in one call, so that no other output comes between.
    std::string line = std::string("irrgarten: the display ") + (display ? DisplayString(display) : "") +
                       " has gone away; the game ends.\n";
    ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    (void)written;
    // On the main thread the core's screen is whole and can be echoed as at
    // any end.
    if (sdlOnMainThread()) {
        setEndCause(EndCause::Host);
        hostExit(1);
    }
    // Another thread leaves the screen alone, but what the player changed
    // is saved all the same: the window's state is SDL's record of it,
    // which asks nothing of the display.
    sdlSaveSettings();
    std::fflush(stderr);
    std::_Exit(1);
}

// --- a wake-up too late ---

// SDL wakes the main thread's wait with an event sent to the window on a
// connection of its own. When the window closes as one goes out, the
// server may take the window away first and refuse the event, and Xlib
// learns of it as SDL closes that connection at the game's very end: its
// own handler would end the game there with status 1 and its report.
// Set before SDL opens the display, this handler is the one SDL's
// handler hands every error on to, and the one it puts back at its end;
// every other error goes on to Xlib's, as before.
XErrorHandler xlibsErrorHandler = nullptr;

int passOverLateWakeup(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return xlibsErrorHandler ? xlibsErrorHandler(display, error) : 0;
}

}  // namespace

void sdlWatchDisplay() {
    XSetIOErrorHandler(displayGone);
    xlibsErrorHandler = XSetErrorHandler(passOverLateWakeup);
}

bool sdlDisplayGone() { return gone; }
