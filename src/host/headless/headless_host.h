// The scripted host: keys, clock and stick are fed by the caller, the
// screens are read back. Used by the tests and by irrgarten-shot.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "machine/console.h"
#include "options/stick_script.h"

// What was on view at one moment.
struct Snapshot {
    ScreenKind kind = ScreenKind::Text;
    int columns = 0, rows = 0;  // text screens
    std::vector<uint8_t> chars, colors;
    std::vector<uint8_t> page;  // the graphics screen's visible page, row after row
};

struct HeadlessHost {
    int centiseconds = 0;  // the frozen time of day
    // Batches of key texts. Each time the game waits with nothing queued,
    // the next batch is typed; a game that waits with the script used up and
    // no onWait hook is stopped (the run reports starved).
    std::deque<std::vector<std::string>> script;
    std::function<void()> onPoll;  // run at every poll of input
    std::function<void()> onWait;  // run at every wait, before the script
    bool record = false;           // keep a Snapshot of every screen on view
    std::vector<Snapshot> snapshots;
    // With record: takes every snapshot as it is made instead of keeping
    // it, so that a long demo is written out in bounded memory.
    std::function<void(const Snapshot&)> onSnapshot;
    unsigned snapshotVersion = ~0u;
    unsigned shownVersion = ~0u;  // machine.console.version when the screen was shown
    long waitsWithoutInput = 0;
    long maxIdleWaits = 100000;  // a hook that never feeds input stops here
    // A game that polls without waiting (the joystick steps) and never gets
    // anything new is stopped after this many polls when no onPoll hook runs.
    long pollsWithoutInput = 0;
    long maxIdlePolls = 2000000;
    // Once the game has asked for the stick, every poll and every wait
    // takes one poll of the front step; a script used up leaves the stick
    // as it is, and the game goes on only with keys of the key script.
    std::deque<StickStep> stick;
    bool stickScripted = false;
};
inline HeadlessHost headless;

struct RunResult {
    int status = 0;
    bool starved = false;  // the game waited for input that never came
};

// A fresh program: machine state as at start, empty script, clock 0.
void headlessReset();
// Runs entry (runGame, or any part of the game) until it returns or the
// program ends; hostExit (also the machine's error's) comes back as the status.
RunResult headlessRun(const std::function<int()>& entry);
template <class Entry>
requires std::is_void_v<std::invoke_result_t<Entry>> RunResult headlessRun(Entry entry) {
    return headlessRun(std::function<int()>([&] {
        entry();
        return 0;
    }));
}

void headlessSetClock(double secondsSinceMidnight);
// Script helpers: a typed line (Enter added), single keys as one batch each.
void scriptLine(const std::string& line);
void scriptKey(const std::string& keyText);
// The stick script's steps, in order.
void scriptStick(const std::vector<StickStep>& steps);
// Takes a snapshot now if the screen changed since the last one.
void headlessSnapshot();
// The text screen's row r (1-based) as its code page 437 bytes, all
// columns, and the same without its trailing blanks.
std::string screenRow(int row);
std::string screenRowText(int row);
