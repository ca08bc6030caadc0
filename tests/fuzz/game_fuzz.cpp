// The whole game on the scripted host, played by the input: it chooses the
// clock, the four answers, and then a stream of keys, stick movements,
// button presses and steps of the clock. Whatever comes, the game ends (Esc,
// the exit, Break in the dialogue, or the input used up), and at the start
// of every frame the camera stands where a player can stand.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "app/game_flow.h"
#include "fuzz/fuzz_support.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/host.h"
#include "machine/joystick.h"

namespace {

// Enough for a walk through a small maze; longer inputs only cost time.
constexpr int mostEvents = 3000;
constexpr int centisecondsPerDay = 8640000;

FuzzedDataProvider* input = nullptr;
int events = 0;
fuzz::FrameStarts frameStarts;
int checkedPage = -1;  // the drawing page of the frame checked last

// --- the answers ---

std::string wholeNumber(FuzzedDataProvider& in, int lowest, int highest) {
    if (in.ConsumeIntegralInRange(0, 7) == 0) return in.ConsumeRandomLengthString(12);
    return std::to_string(in.ConsumeIntegralInRange(lowest, highest));
}

std::string probability(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeRandomLengthString(12);
    case 1: return "0";
    case 2: return "1";
    default: return "." + std::to_string(in.ConsumeIntegralInRange(0, 999999));
    }
}

std::string steering(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeRandomLengthString(4);
    case 1: return "J";
    case 2: return "j";
    case 3: return "t";
    default: return "T";
    }
}

// --- the stream ---

enum class Event { key, other, usedUp };

Event nextEvent() {
    FuzzedDataProvider& in = *input;
    if (in.remaining_bytes() == 0 || ++events > mostEvents) return Event::usedUp;
    uint8_t pick = in.ConsumeIntegral<uint8_t>();
    if (pick < 128) {
        pushKey(fuzz::namedKeys[pick % fuzz::namedKeyCount]);
    } else if (pick < 136) {
        pushKey(std::string(1, static_cast<char>(in.ConsumeIntegral<uint8_t>())));
    } else if (pick < 144) {
        pushKey(extendedKey(static_cast<char>(in.ConsumeIntegral<uint8_t>())));
    } else if (pick < 160) {
        // A key held down: its repeats wait in the queue, one per frame.
        const std::string& key = fuzz::namedKeys[in.ConsumeIntegral<uint8_t>() % fuzz::namedKeyCount];
        for (int i = in.ConsumeIntegralInRange(2, 64); i > 0; --i) pushKey(key);
    } else if (pick < 200) {
        joystickSetAxis(pick % 4, in.ConsumeIntegral<uint8_t>());
        return Event::other;
    } else if (pick < 232) {
        joystickSetButton(pick % 4, (pick / 4) % 2 == 0);
        return Event::other;
    } else if (pick < 248) {
        headless.centiseconds = (headless.centiseconds + in.ConsumeIntegralInRange(0, 6000)) % centisecondsPerDay;
        return Event::other;
    } else {
        headless.centiseconds = in.ConsumeIntegralInRange(0, centisecondsPerDay - 1);
        return Event::other;
    }
    return Event::key;
}

// A wait takes events until a key comes; with the input used up it returns
// empty-handed, which stops the run (no idle waits allowed).
void onWait() {
    for (;;) {
        Event e = nextEvent();
        if (e != Event::other) return;
    }
}

// On the graphics screen every poll takes one event, so that the stick
// moves while the calibration and the steering run without waiting; with
// the input used up the run stops. The text screens take their events at
// the waits, so that the map's warm-up reads of the stick cost no input.
void onPoll() {
    if (machine.console.kind != ScreenKind::Graphics) return;
    if (nextEvent() == Event::usedUp) hostWaitEvents();
}

// Just before a new page is shown the frame has been drawn from where the
// camera stood when it began.
// Consecutive frames draw on different pages; the calibration screen is
// shown with the camera still at the start.
void onScreenChange() {
    if (machine.console.kind != ScreenKind::Graphics || view.frameState.drawPage == checkedPage) return;
    checkedPage = view.frameState.drawPage;
    std::string before = frameStarts.before();
    if (const char* fault = frameStarts.check()) fuzz::fail(std::string(fault) + ": " + fuzz::cameraText() + before);
}

bool screenShows(const std::string& text) {
    for (int row = 1; row <= machine.console.rows; ++row)
        if (screenRowText(row) == text) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::freshProgram();
    input = &in;
    events = 0;
    frameStarts = fuzz::FrameStarts{};
    checkedPage = -1;
    headless.centiseconds = in.ConsumeIntegralInRange(0, centisecondsPerDay - 1);
    fuzz::typeLine(wholeNumber(in, 1, 39));
    fuzz::typeLine(wholeNumber(in, 1, 24));
    fuzz::typeLine(probability(in));
    fuzz::typeLine(steering(in));
    headless.onWait = onWait;
    headless.onPoll = onPoll;
    headless.maxIdleWaits = 0;
    machine.screenWillChange = onScreenChange;

    RunResult run = headlessRun([] { return runGame(); });
    if (run.starved) return 0;
    if (run.status == 1) {
        if (!screenShows("*Break*")) fuzz::fail("the game stopped with status 1 without Break");
        return 0;
    }
    if (run.status != 0) fuzz::fail("the game ended with status " + std::to_string(run.status));
    // The walk ends only through Esc or the exit.
    bool out = view.camera.y >= static_cast<float>(world.maze.m);
    if (controls.lastKey != fuzz::esc && !out)
        fuzz::fail("the walk ended inside the maze without Esc: " + fuzz::cameraText());
    if (const char* fault = frameStarts.check()) fuzz::fail(std::string(fault) + " at the end: " + fuzz::cameraText());
    if (out != (screenRowText(1) == "Gratuliere! :-) Sie haben den Ausgang gefunden"))
        fuzz::fail("the end screen does not match the way the walk ended");
    return 0;
}
