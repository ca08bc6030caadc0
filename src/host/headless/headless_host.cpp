#include "host/headless/headless_host.h"

#include <algorithm>
#include <cmath>

#include "platform/demo.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/platform.h"

namespace {

// The scripted host leaves a run by unwinding to headlessRun; the game code
// itself neither throws nor catches.
struct HeadlessStop {
    int status;
    bool starved;
};

}  // namespace

// --- the host boundary ---

void hostPollEvents() {
    if (headless.onPoll) {
        headless.onPoll();
        return;
    }
    // A demo being played feeds the game, and stops it where it runs out.
    if (demo.mode == DemoMode::Playing) return;
    if (++headless.pollsWithoutInput > headless.maxIdlePolls) {
        // Nothing but the script can move the game on: what it waits for
        // without waiting counts as a wait.
        headless.pollsWithoutInput = 0;
        hostWaitEvents();
    }
}

void hostWaitEvents() {
    headlessSnapshot();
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
    if (!headless.onWait || ++headless.waitsWithoutInput > headless.maxIdleWaits)
        throw HeadlessStop{-1, true};
}

// Nothing but the demo's file feeds a playback, so there is nothing to
// wait for: what is on view is recorded, as at any wait.
void hostWaitEventsFor(int) { headlessSnapshot(); }

// A page that becomes visible is recorded at once, unless it is still
// blank: the cleared page shown before the first picture is painted is no
// picture of its own.
void hostPresent() {
    headless.shownVersion = console.version;
    bool blank = console.kind == ScreenKind::Graphics &&
                 std::all_of(visiblePixels(), visiblePixels() + pageSize, [](uint8_t p) { return p == 0; });
    if (!blank) headlessSnapshot();
}

namespace {
// What was painted on the screen while it was on view (the sky and ground,
// the calibration screen) is recorded before something else replaces it.
void recordBeforeChange() {
    if (console.version != headless.shownVersion) headlessSnapshot();
}
}  // namespace

int hostTimeOfDayCentiseconds() { return headless.centiseconds; }

void hostExit(int status) { throw HeadlessStop{platformEnd(status), false}; }

// --- the scripting side ---

void headlessReset() {
    platformReset();
    headless = HeadlessHost{};
    screenWillChange = recordBeforeChange;
}

RunResult headlessRun(const std::function<int()>& entry) {
    try {
        RunResult result{entry(), false};
        headlessSnapshot();
        result.status = platformEnd(result.status);
        return result;
    } catch (const HeadlessStop& stop) {
        headlessSnapshot();
        if (stop.starved) {
            // The run ends outside the game's own ways: a demo being
            // recorded is closed without an end line.
            try {
                platformEnd(-1);
            } catch (const HeadlessStop&) {
            }
        }
        return RunResult{stop.status, stop.starved};
    }
}

void headlessSetClock(double seconds) {
    headless.centiseconds = static_cast<int>(std::lround(seconds * 100.0));
}

void scriptLine(const std::string& line) {
    std::vector<std::string> keys;
    for (char c : line) keys.emplace_back(1, c);
    keys.emplace_back(1, '\r');
    headless.script.push_back(keys);
}

void scriptKey(const std::string& keyText) { headless.script.push_back({keyText}); }

void headlessSnapshot() {
    if (!headless.record || headless.snapshotVersion == console.version) return;
    headless.snapshotVersion = console.version;
    Snapshot shot;
    shot.kind = console.kind;
    if (console.kind == ScreenKind::Text) {
        shot.columns = console.columns;
        shot.rows = console.rows;
        int cells = console.columns * console.rows;
        shot.chars.assign(console.chars, console.chars + cells);
        shot.colors.assign(console.colors, console.colors + cells);
    } else {
        shot.page = pageRows(graphics.visiblePage);
    }
    if (headless.renderPictures) renderScreen(shot.picture, false);
    if (headless.onSnapshot)
        headless.onSnapshot(shot);
    else
        headless.snapshots.push_back(std::move(shot));
}

std::string screenRow(int row) {
    const uint8_t* start = console.chars + cellIndex(row, 1);
    return std::string(start, start + console.columns);
}

std::string screenRowText(int row) {
    std::string text = screenRow(row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}
