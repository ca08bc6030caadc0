// The display server going away under the game (it ended, crashed, or the
// connection to it broke). Xlib's own report of that is two lines about
// requests and events, and its exit runs the program's exit handlers while
// other threads still use SDL; the game says in one line what happened and
// ends at once.
#include "host/sdl/sdl_display.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "host/sdl/sdl_host.h"
#include "machine/host.h"
#include "machine/program_end.h"

namespace {

bool gone = false;

// Xlib calls this from whichever thread found the connection gone; it must
// not return.
int displayGone(Display* display) {
    std::fprintf(stderr, "irrgarten: the display %s has gone away; the game ends.\n",
                 display ? DisplayString(display) : "");
    gone = true;
    // On the main thread the core's screen is whole and can be echoed as at
    // any end; another thread leaves it alone.
    if (sdlOnMainThread()) {
        setEndCause(EndCause::Host);
        hostExit(1);
    }
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

void sdlWatchDisplay() { XSetIOErrorHandler(displayGone); }

bool sdlDisplayGone() { return gone; }
