// The browser host's side of the host boundary: waits that give the page
// back to the browser, frames paced by the browser's animation frames, the
// page's clock, and an end that leaves the last screen on view.
//
// The game is one sequential program, the page is driven by events. The
// build turns every blocking wait below into a return to the browser that
// is resumed later (Asyncify): a wait for input resumes when a key or the
// gamepad has pushed something into the core, a page flip when the browser
// starts its next animation frame.
#include <emscripten.h>

#include "host/web/web_host.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace {

// A loop that only polls (the calibration screen, the stick at the map)
// learns nothing new until the page has run: after this many polls without
// giving the page a turn, a poll waits for the next animation frame. The
// joystick walk shows a picture every five polls and waits there anyway.
constexpr int pollsBeforeYield = 16;
int pollsSinceYield = 0;

}  // namespace

// --- the page's side ---

// Whether a picture went into the canvas since the browser last showed one.
EM_JS(int, webPictureWaiting, (), { return Module.page.pictureWaiting() ? 1 : 0; });

EM_ASYNC_JS(void, webAwaitAnimationFrame, (), { await Module.page.nextAnimationFrame(); });

// Resolves once a key or the gamepad has given the core something new.
EM_ASYNC_JS(void, webAwaitInput, (), { await Module.page.nextInput(); });

// Resolves after the given time, the page having run meanwhile.
EM_ASYNC_JS(void, webAwaitMilliseconds, (int milliseconds), {
    await new Promise((done) => setTimeout(done, milliseconds));
});

// The page's local time of day in hundredths of a second.
EM_JS(int, webTimeOfDay, (), {
    const now = new Date();
    return ((now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 100 +
           Math.floor(now.getMilliseconds() / 10);
});

// The program is over: the page offers a new game, and this instance is
// never resumed.
EM_ASYNC_JS(void, webEnd, (int status), { await Module.page.end(status); });

// --- start ---

void webHostStart() {
    machineReset();
    webShowScreen();
}

// --- the host boundary ---

void hostPollEvents() {
    if (webScreenChanged() && !webPictureWaiting()) webShowScreen();
    if (++pollsSinceYield < pollsBeforeYield) return;
    pollsSinceYield = 0;
    webAwaitAnimationFrame();
    if (webScreenChanged()) webShowScreen();
}

void hostWaitEvents() {
    if (webScreenChanged()) webShowScreen();
    pollsSinceYield = 0;
    webAwaitInput();
}

// A demo's playback (which the page does not offer): the page gets its
// turn, the next input is in the file.
void hostWaitEventsFor(int milliseconds) {
    if (milliseconds <= 0) return hostPollEvents();
    if (webScreenChanged()) webShowScreen();
    pollsSinceYield = 0;
    webAwaitMilliseconds(milliseconds);
}

// A page flip: at most one picture per animation frame, so that the walk
// runs at the display's pace and every picture is seen.
void hostPresent() {
    if (machine.console.kind == ScreenKind::Graphics && webPictureWaiting()) {
        pollsSinceYield = 0;
        webAwaitAnimationFrame();
    }
    webShowScreen();
}

int hostTimeOfDayCentiseconds() {
    int centiseconds = webTimeOfDay();
    // A leap second counts as the last second of its minute.
    return centiseconds > 8639999 ? 8639999 : centiseconds;
}

void hostExit(int status) {
    status = machineEnd(status);
    webShowScreen();
    webEnd(status);
    // Not reached: the page starts a new game as a new instance.
    __builtin_trap();
}
