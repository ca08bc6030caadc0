// The browser host's side of the host boundary: waits that give the page
// back to the browser, frames paced by the browser's animation frames, the
// page's clock, and an end that leaves the last screen on view until the
// next game runs in the same instance.
//
// The game is one sequential program, the page is driven by events. The
// build turns every blocking wait below into a return to the browser that
// is resumed later (Asyncify): a wait for input resumes when a key or the
// gamepad has pushed something into the machine, a page flip when the browser
// starts its next animation frame.
#include <emscripten.h>
#include <emscripten/stack.h>

#include <malloc.h>

#include <cstdint>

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

// The walk flips a page every few polls; the calibration polls the stick
// on a page that stays (see webPollsWithoutFlip).
int pollsWithoutFlip = 0;
constexpr int mostPollsCounted = 1 << 30;

}  // namespace

// --- the page's side ---

// Whether a picture went into the canvas since the browser last showed one.
// The page's JavaScript keeps its own layout; clang-format reads it as C++.
// clang-format off
EM_JS(int, webPictureWaiting, (), { return Module.page.pictureWaiting() ? 1 : 0; });

EM_ASYNC_JS(void, webAwaitAnimationFrame, (), { await Module.page.nextAnimationFrame(); });

// Resolves once a key or the gamepad has given the machine something new.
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
// clang-format on

// The program is over: the page shows its end, and once the player asks
// for a new game, that one runs in this same instance. This wait never
// resolves: the old program is dropped, never resumed.
//
// That is safe because nothing of the old program is left but Asyncify's
// record of it: every one of its frames, from the call into the instance
// (main, or webNewGame) down to here, however deep a Break stopped it, has
// been unwound into the buffer of this wait, and the page runs with no
// compiled code under it. The unwinding leaves the stack pointer where the
// deepest frame began; so the buffer is freed and the stack pointer put
// back at the top of the stack, and the new program is a call into the
// instance of its own, from which Asyncify rewinds its waits as it does
// the first program's from main. Heap blocks that the dropped frames owned
// would be lost with them: the game's own end leaves none on the stack,
// and the line input lets go of its line before a Break. So neither the
// stack nor the heap grows from game to game, which the browser tests
// check.
// clang-format off
EM_ASYNC_JS(void, webEnd, (int status, uintptr_t stackTop), {
    await Module.page.end(status);
    _free(Asyncify.currData);
    Asyncify.currData = null;
    stackRestore(stackTop);
    _webNewGame();
    await new Promise(() => {});
});

// The instance's memory in use as a game starts, in bytes, which the page
// keeps for its tests: the same from game to game, however the last one
// ended.
EM_JS(void, webGameStarts, (int stackInUse, int heapInUse), { Module.page.gameStarts(stackInUse, heapInUse); });
// clang-format on

// --- start ---

void webHostStart() {
    machineReset();
    pollsSinceYield = 0;
    pollsWithoutFlip = 0;
    webForgetCursor();
    webShowScreen();
    auto stackInUse = static_cast<int>(emscripten_stack_get_base() - emscripten_stack_get_current());
    webGameStarts(stackInUse, static_cast<int>(mallinfo().uordblks));
}

// --- the host boundary ---

int webPollsWithoutFlip() { return pollsWithoutFlip; }

void hostPollEvents() {
    if (pollsWithoutFlip < mostPollsCounted) ++pollsWithoutFlip;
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
    pollsWithoutFlip = 0;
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
    webEnd(status, emscripten_stack_get_base());
    // Not reached: the next program starts afresh at the top of the stack.
    __builtin_trap();
}
