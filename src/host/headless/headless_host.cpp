#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "machine/graphics.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace {

// The scripted host leaves a run by unwinding to headlessRun; the game code
// itself neither throws nor catches.
struct HeadlessStop {
    int status;
    bool starved;
};

constexpr int centisecondsPerDay = 8640000;

// The stick script's front step into the machine, one poll of it taken.
// False when the script has nothing for the game: none was given, the game
// has not asked for the stick yet, or the script is used up. Moves of the
// clock before it take effect on the way, each at once.
bool takeStickPoll() {
    if (!headless.stickScripted || !machine.joystick.asked) return false;
    std::deque<StickStep>& steps = headless.stick;
    while (!steps.empty() && steps.front().clockAdvance > 0) {
        headless.centiseconds = (headless.centiseconds + steps.front().clockAdvance) % centisecondsPerDay;
        steps.pop_front();
    }
    if (steps.empty()) return false;
    StickStep& step = steps.front();
    joystickSetAxis(0, step.x);
    joystickSetAxis(1, step.y);
    joystickSetButton(0, step.a);
    joystickSetButton(1, step.b);
    if (--step.polls <= 0) steps.pop_front();
    headless.waitsWithoutInput = 0;
    headless.pollsWithoutInput = 0;
    return true;
}

// A scripted stick shows every change as soon as a poll sees it, as the
// window does: the calibration's cross moves without a page flip. Once the
// script is used up, only keys move the game on, and a poll with none
// waiting counts as a wait, so that a walk without them ends at once.
void pollScriptedStick() {
    headlessSnapshot();
    if (takeStickPoll()) return;
    if (keysWaiting() == 0 || ++headless.pollsWithoutInput > headless.maxIdlePolls) {
        headless.pollsWithoutInput = 0;
        hostWaitEvents();
    }
}

}  // namespace

// --- the host boundary ---

void hostPollEvents() {
    if (headless.stickScripted && machine.joystick.asked) return pollScriptedStick();
    if (headless.onPoll) {
        headless.onPoll();
        return;
    }
    // A demo being played feeds the game, and stops it where it runs out.
    if (machine.tap && machine.tap->playing) return;
    if (++headless.pollsWithoutInput > headless.maxIdlePolls) {
        // Nothing but the script can move the game on: what it waits for
        // without waiting counts as a wait.
        headless.pollsWithoutInput = 0;
        hostWaitEvents();
    }
}

void hostWaitEvents() {
    headlessSnapshot();
    if (takeStickPoll()) return;
    int before = keysWaiting();
    if (headless.onWait) headless.onWait();
    if (keysWaiting() == before && !headless.script.empty()) {
        for (const std::string& key : headless.script.front()) pushKey(key);
        headless.script.pop_front();
    }
    if (keysWaiting() > before) {
        headless.waitsWithoutInput = 0;
        headless.pollsWithoutInput = 0;
        return;
    }
    if (!headless.onWait || ++headless.waitsWithoutInput > headless.maxIdleWaits) throw HeadlessStop{-1, true};
}

// Nothing but the demo's file feeds a playback, so there is nothing to
// wait for: what is on view is recorded, as at any wait.
void hostWaitEventsFor(int) { headlessSnapshot(); }

// A page that becomes visible is recorded at once, unless it is still
// blank: the cleared page shown before the first picture is painted is no
// picture of its own.
void hostPresent() {
    headless.shownVersion = machine.console.version;
    bool blank = machine.console.kind == ScreenKind::Graphics &&
                 std::all_of(visiblePixels(), visiblePixels() + pageSize, [](uint8_t p) { return p == 0; });
    if (!blank) headlessSnapshot();
}

namespace {
// What was painted on the screen while it was on view (the sky and ground,
// the calibration screen) is recorded before something else replaces it.
void recordBeforeChange() {
    if (machine.console.version != headless.shownVersion) headlessSnapshot();
}
}  // namespace

int hostTimeOfDayCentiseconds() { return headless.centiseconds; }

void hostExit(int status) { throw HeadlessStop{machineEnd(status), false}; }

// --- the scripting side ---

void headlessReset() {
    machineReset();
    headless = HeadlessHost{};
    machine.screenWillChange = recordBeforeChange;
}

RunResult headlessRun(const std::function<int()>& entry) {
    try {
        RunResult result{entry(), false};
        headlessSnapshot();
        result.status = machineEnd(result.status);
        return result;
    } catch (const HeadlessStop& stop) {
        headlessSnapshot();
        if (stop.starved) {
            // The run ends outside the game's own ways: a demo being
            // recorded is closed without an end line.
            try {
                machineEnd(-1);
            } catch (const HeadlessStop&) {
            }
        }
        return RunResult{stop.status, stop.starved};
    }
}

// A time just before midnight may round up to the day's end, which the
// clock shows as the next day's midnight.
void headlessSetClock(double seconds) {
    headless.centiseconds = static_cast<int>(std::lround(seconds * 100.0) % centisecondsPerDay);
}

void scriptLine(const std::string& line) {
    std::vector<std::string> keys;
    for (char c : line) keys.emplace_back(1, c);
    keys.emplace_back(1, '\r');
    headless.script.push_back(keys);
}

void scriptKey(const std::string& keyText) { headless.script.push_back({keyText}); }

void scriptStick(const std::vector<StickStep>& steps) {
    headless.stick.insert(headless.stick.end(), steps.begin(), steps.end());
    headless.stickScripted = true;
}

void headlessSnapshot() {
    if (!headless.record || headless.snapshotVersion == machine.console.version) return;
    headless.snapshotVersion = machine.console.version;
    Snapshot shot;
    shot.kind = machine.console.kind;
    if (machine.console.kind == ScreenKind::Text) {
        shot.columns = machine.console.columns;
        shot.rows = machine.console.rows;
        int cells = machine.console.columns * machine.console.rows;
        shot.chars.assign(machine.console.chars, machine.console.chars + cells);
        shot.colors.assign(machine.console.colors, machine.console.colors + cells);
    } else {
        shot.page = pageRows(machine.graphics.visiblePage);
    }
    if (headless.onSnapshot)
        headless.onSnapshot(shot);
    else
        headless.snapshots.push_back(std::move(shot));
}

std::string screenRow(int row) {
    const uint8_t* start = machine.console.chars + cellIndex(row, 1);
    return std::string(start, start + machine.console.columns);
}

std::string screenRowText(int row) {
    std::string text = screenRow(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
