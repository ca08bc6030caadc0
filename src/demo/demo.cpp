#include "demo/demo.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "demo/frame_times.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "machine/outside.h"

namespace {

// The tables the machine calls through while a demo runs.
extern const InputTap recordingTap, playingTap;

// --- time since the start ---

std::chrono::steady_clock::time_point startedAt;

int64_t microsecondsSinceStart() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - startedAt).count();
}
int64_t millisecondsSinceStart() { return microsecondsSinceStart() / 1000; }

// The last inputs the game took, newest last: what a repeat line takes
// again, for the recorder and the player alike.
struct RecentInputs {
    DemoInput input[demoMaxRepeatPeriod];
    int64_t milliseconds[demoMaxRepeatPeriod] = {};
    int64_t taken = 0;

    void add(const DemoInput& x, int64_t ms) {
        int slot = static_cast<int>(taken % demoMaxRepeatPeriod);
        input[slot] = x;
        milliseconds[slot] = ms;
        ++taken;
    }
    // back = 1 is the newest.
    int slotOf(int back) const { return static_cast<int>((taken - back) % demoMaxRepeatPeriod); }
    const DemoInput& at(int back) const { return input[slotOf(back)]; }
    int64_t timeAt(int back) const { return milliseconds[slotOf(back)]; }
};

// --- recording ---

// A crash loses no more than this much of the game: lines older than it
// are in the file.
constexpr int64_t flushMilliseconds = 500;

struct Recorder {
    std::FILE* file = nullptr;
    RecentInputs recent;
    // The inputs that repeat the ones `period` before them, gathered into
    // one repeat line instead of a line each: the calibration and the waits
    // ask the same questions hundreds of times a second.
    int period = 0;
    int64_t repeated = 0;
    int64_t lastLine = 0;  // the time of the line written last
    int64_t lastFlush = 0;
    bool unflushed = false;
};
Recorder recorder;

// A full disk ends the recording, not the game; the program then ends
// with the status of a demo gone wrong.
void stopRecordingFile() {
    std::fprintf(stderr, "demo %s: cannot write, the recording stops here\n", demo.name.c_str());
    std::fclose(recorder.file);
    recorder.file = nullptr;
    demo.recordingLost = true;
}

void writeLine(const std::string& line, int64_t milliseconds) {
    recorder.lastLine = milliseconds;
    if (!recorder.file) return;
    if (std::fputs(line.c_str(), recorder.file) < 0 || std::fputc('\n', recorder.file) < 0) stopRecordingFile();
    recorder.unflushed = true;
}

// The gathered repeats as one line, the rest of an unfinished round as
// lines of their own.
void closeRepeat() {
    Recorder& r = recorder;
    if (r.period == 0) return;
    int64_t rounds = r.repeated / r.period;
    int rest = static_cast<int>(r.repeated % r.period);
    // A single round reads better as the lines it stands for, when they
    // are still at hand.
    if (rounds == 1 && rest + r.period <= demoMaxRepeatPeriod) {
        rounds = 0;
        rest += r.period;
    }
    if (rounds > 0) writeLine(demoRepeatLine(r.recent.timeAt(rest + 1), r.period, rounds), r.recent.timeAt(rest + 1));
    for (int back = rest; back >= 1; --back)
        writeLine(demoInputLine(r.recent.timeAt(back), r.recent.at(back)), r.recent.timeAt(back));
    r.period = 0;
    r.repeated = 0;
}

void flushRecording(int64_t now) {
    closeRepeat();
    if (recorder.file && recorder.unflushed && std::fflush(recorder.file) != 0) stopRecordingFile();
    recorder.unflushed = false;
    recorder.lastFlush = now;
}

void takeInput(const DemoInput& x, int64_t now) {
    Recorder& r = recorder;
    // A round that would make the repeat ask more inputs a millisecond
    // than a demo may (a game asking as fast as the machine goes) starts
    // a repeat line of its own.
    bool roundEnds = r.period > 0 && (r.repeated + 1) % r.period == 0;
    bool fits = !roundEnds || demoRepeatFits(r.repeated + 1, r.lastLine, now);
    if (r.period > 0 && x == r.recent.at(r.period) && fits) {
        r.recent.add(x, now);
        if (++r.repeated == r.period * demoMaxRepeats) closeRepeat();
        return;
    }
    closeRepeat();
    for (int back = 1; back <= demoMaxRepeatPeriod && back <= r.recent.taken; ++back) {
        if (x == r.recent.at(back)) {
            r.period = back;
            r.repeated = 1;
            r.recent.add(x, now);
            return;
        }
    }
    writeLine(demoInputLine(now, x), now);
    r.recent.add(x, now);
}

// --- playing ---

struct Player {
    std::unique_ptr<std::istream> in;
    DemoReader reader;
    RecentInputs recent;
    // The repeat line being played: left of total inputs, spread evenly in
    // time from the input before it to the line's time.
    int period = 0;
    int64_t left = 0, total = 0;
    int64_t fromMilliseconds = 0, toMilliseconds = 0;
    long repeatLine = 0;
    DemoLine end;  // once the reader has read the end line
    FrameTimes frames;
};
Player player;

std::string versionNote() {
    const std::string& recorded = player.reader.gameVersion;
    if (recorded == IRRGARTEN_VERSION) return "";
    return " (the demo comes from irrgarten " + recorded + ", this is " + IRRGARTEN_VERSION + ")";
}

// A playback that went wrong says so in one line, with the versions where
// the demo comes from another.
void tellFault(const std::string& what) {
    std::fprintf(stderr, "demo %s: %s%s\n", demo.name.c_str(), what.c_str(), versionNote().c_str());
    demo.failed = true;
}

[[noreturn]] void stopPlayback(const std::string& what) {
    tellFault(what);
    hostExit(1);
}

// The next input of the file and when it was taken, with the line that
// holds it. False at the end line or the file's end; a fault stops.
bool nextRecorded(DemoInput& x, int64_t& due, long& line) {
    Player& p = player;
    if (p.left == 0 && !p.reader.ended) {
        DemoLine read;
        switch (readDemoLine(p.reader, read)) {
        case DemoRead::EndOfFile: return false;
        case DemoRead::Fault: stopPlayback(p.reader.problem);
        case DemoRead::Line: break;
        }
        if (read.kind == DemoLine::Kind::End) {
            p.end = read;
        } else if (read.kind == DemoLine::Kind::Input) {
            x = read.input;
            due = read.milliseconds;
            line = p.reader.lineNumber;
            p.recent.add(x, due);
            return true;
        } else {
            p.period = read.period;
            p.left = p.total = read.period * read.count;
            p.fromMilliseconds = p.recent.timeAt(1);
            p.toMilliseconds = read.milliseconds;
            p.repeatLine = p.reader.lineNumber;
        }
    }
    if (p.left == 0) return false;
    int64_t done = p.total - p.left + 1;
    --p.left;
    x = p.recent.at(p.period);
    due = p.fromMilliseconds + (p.toMilliseconds - p.fromMilliseconds) * done / p.total;
    line = p.repeatLine;
    p.recent.add(x, due);
    return true;
}

void waitUntil(int64_t due) {
    for (;;) {
        int64_t left = due - millisecondsSinceStart();
        if (left <= 0) return;
        // Short waits, so that Esc and the window's events are seen at once.
        waitOnHostFor(static_cast<int>(left < 100 ? left : 100));
    }
}

// The recorded program ended where this one asks for more. An end from
// outside (the window closed, a signal) came wherever it came, and ends the
// playback here; an end the game reached by itself must be reached here too.
[[noreturn]] void endWhereRecorded(const DemoInput& asked) {
    const DemoLine& end = player.end;
    if (end.causeSaid && endComesFromGame(end.cause))
        stopPlayback("line " + std::to_string(player.reader.lineNumber) + ": the recorded game ended " +
                     describeEnd(end.cause) + ", but this one goes on and asks for " + describeInput(asked, false));
    if (end.causeSaid) setEndCause(end.cause);
    hostExit(end.status);
}

int answerFromFile(InputKind kind, int which) {
    DemoInput asked{kind, which, 0};
    DemoInput x;
    int64_t due = 0;
    long line = 0;
    if (!nextRecorded(x, due, line)) {
        if (player.reader.ended) endWhereRecorded(asked);
        stopPlayback("line " + std::to_string(player.reader.lineNumber + 1) +
                     ": the demo ends here without its end line, but the game asks for " + describeInput(asked, false));
    }
    if (x.kind != kind || x.which != which)
        stopPlayback("line " + std::to_string(line) + ": the game asks for " + describeInput(asked, false) +
                     ", but the demo holds " + describeInput(x, true));
    if (demo.recordedPace) waitUntil(due);
    return x.answer;
}

// Whether the file goes on after the game ended by itself; names the line
// (the last one read where it does not).
bool goesOn(long& line) {
    DemoInput x;
    int64_t due = 0;
    if (nextRecorded(x, due, line)) return true;
    line = player.reader.lineNumber;
    return false;
}

// The status of a playback that the program ends: the file must end where
// the game did, with its status, and hold nothing after its end line.
int playbackEnd(int status) {
    // Stopped from outside (Esc, the window closed), a fault already told,
    // or a host that could not start.
    if (machine.hostCalls > 0 || demo.failed || (!player.reader.ended && player.recent.taken == 0)) return status;
    long line = 0;
    if (goesOn(line)) {
        tellFault("line " + std::to_string(line) + ": the game ended, but the demo goes on");
        return 1;
    }
    // Every recording of a game that ended writes its end line; a file
    // without one was cut off. (Format 1 files were played without it.)
    if (!player.reader.ended && player.reader.formatVersion >= 2) {
        tellFault("line " + std::to_string(line + 1) +
                  ": the demo ends here without its end line, but the game ended " + describeEnd(machine.endCause));
        return 1;
    }
    const DemoLine& end = player.end;
    if (player.reader.ended && end.causeSaid && end.cause != machine.endCause) {
        tellFault("line " + std::to_string(line) + ": the game ended " + describeEnd(machine.endCause) +
                  ", the recorded one " + describeEnd(end.cause));
        return 1;
    }
    if (player.reader.ended && end.status != status) {
        tellFault("line " + std::to_string(line) + ": the game ended with status " + std::to_string(status) +
                  ", the recorded one with " + std::to_string(end.status));
        return 1;
    }
    // A second demo appended, or anything else after the end line, is a
    // damaged file even where the game never gets to it.
    DemoLine after;
    if (player.reader.ended && readDemoLine(player.reader, after) == DemoRead::Fault) {
        tellFault(player.reader.problem);
        return 1;
    }
    return status;
}

}  // namespace

// --- start ---

bool demoStartRecording(const std::string& path, std::string& message) {
    demo = DemoState{};
    demo.name = path;
    recorder = Recorder{};
    recorder.file = std::fopen(path.c_str(), "w");
    if (!recorder.file) {
        message = "demo " + path + ": cannot write it: " + std::strerror(errno);
        return false;
    }
    demo.mode = DemoMode::Recording;
    machine.tap = &recordingTap;
    startedAt = std::chrono::steady_clock::now();
    writeLine(demoHeaderLine(), 0);
    flushRecording(0);
    return true;
}

bool demoStartPlayback(const std::string& path, bool recordedPace, bool timed, std::string& message) {
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!*file) {
        demo = DemoState{};
        demo.name = path;
        message = "demo " + path + ": cannot read it: " + std::strerror(errno);
        return false;
    }
    return demoStartPlayback(std::move(file), path, recordedPace, timed, message);
}

bool demoStartPlayback(std::unique_ptr<std::istream> in, const std::string& name, bool recordedPace, bool timed,
                       std::string& message) {
    demo = DemoState{};
    demo.name = name;
    player = Player{};
    player.in = std::move(in);
    if (!readDemoHeader(player.reader, *player.in)) {
        message = "demo " + demo.name + ": " + player.reader.problem;
        player = Player{};
        return false;
    }
    demo.mode = DemoMode::Playing;
    machine.tap = &playingTap;
    demo.recordedPace = recordedPace;
    demo.timed = timed;
    startedAt = std::chrono::steady_clock::now();
    return true;
}

// --- the tap ---

namespace {

bool demoReplays(InputKind kind, int which, int& answer) {
    if (demo.mode != DemoMode::Playing) return false;
    answer = answerFromFile(kind, which);
    return true;
}

void demoRecord(InputKind kind, int which, int answer) {
    if (demo.mode != DemoMode::Recording) return;
    int64_t now = millisecondsSinceStart();
    takeInput(DemoInput{kind, which, answer}, now);
    if (now - recorder.lastFlush >= flushMilliseconds) flushRecording(now);
}

bool demoWaitsForInput() {
    if (demo.mode == DemoMode::Recording) flushRecording(millisecondsSinceStart());
    if (demo.mode != DemoMode::Playing) return false;
    waitOnHostFor(0);
    return true;
}

bool demoTakesHostKey(std::string_view keyText) {
    if (demo.mode != DemoMode::Playing) return false;
    if (keyText == "\x1b") hostExit(0);
    return true;
}

void demoFrameShown() {
    if (demo.mode == DemoMode::Playing && demo.timed) addFrame(player.frames, microsecondsSinceStart());
}

int demoEnd(int status) {
    DemoMode mode = demo.mode;
    demo.mode = DemoMode::Off;
    machine.tap = nullptr;
    if (mode == DemoMode::Recording) {
        int64_t now = millisecondsSinceStart();
        flushRecording(now);
        // A run that ends outside the game's own ways (a scripted host out
        // of keys) has no status of its own, and its demo no end line.
        if (status >= 0 && status <= 255) writeLine(demoEndLine(now, status, machine.endCause), now);
        if (recorder.file && std::fclose(recorder.file) != 0) {
            std::fprintf(stderr, "demo %s: cannot write its end\n", demo.name.c_str());
            demo.recordingLost = true;
        }
        recorder.file = nullptr;
        if (demo.recordingLost && status == 0) status = 1;
    }
    if (mode != DemoMode::Playing) return status;
    status = playbackEnd(status);
    // The figures of a playback that went wrong would be of half a game.
    if (demo.timed && !demo.failed) demo.report = frameTimesReport(player.frames) + "\n";
    return status;
}

const InputTap recordingTap = {demoReplays, demoRecord, demoWaitsForInput, demoTakesHostKey, demoFrameShown,
                               demoEnd,     false};
const InputTap playingTap = {demoReplays, demoRecord, demoWaitsForInput, demoTakesHostKey, demoFrameShown,
                             demoEnd,     true};

}  // namespace
