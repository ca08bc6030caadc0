// Whole games recorded into demos and played back from them on the
// scripted host; the committed demos under demo/demos against their
// committed pictures (IRR_UPDATE_GOLDEN=1 rewrites the pictures; look at
// each before keeping it).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/arrow_player.h"
#include "app/game_flow.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "host/headless/headless_host.h"
#include "host/headless/headless_png.h"
#include "maze/maze_grid.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "demo/demo.h"
#include "display/picture.h"
#include "machine/graphics.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"
#include "view/view.h"
#include "fresh_program.h"

namespace {

// --- files ---

// A folder of this process's own: test programs of other builds on the
// same machine write files of the same names at the same time.
std::string tempPath(const std::string& name) {
    std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("irrgarten-demo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}
std::string committed(const std::string& name) { return std::string(IRR_TEST_DATA) + "/demo/demos/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// --- games ---

// A snapshot with the picture a window shows of it, where the run asks.
struct Shot : Snapshot {
    Picture picture;
};

struct Played {
    RunResult result;
    std::vector<Shot> snapshots;
    std::vector<int> pages;  // the graphics page on view at each snapshot
    std::string errors;      // what the playback said on standard error
};
// The run under way, which the snapshots go into.
Played thisRun;
bool withPictures = false;

void keepSnapshot(const Snapshot& shot) {
    thisRun.snapshots.push_back(Shot{shot, {}});
    if (withPictures) renderScreen(thisRun.snapshots.back().picture, false);
    thisRun.pages.push_back(machine.graphics.visiblePage);
}

// Every change a poll or a wait sees is a snapshot, as irrgarten-shot
// --demo takes them: recording and playback are compared alike.
void snapshotEveryPoll() {
    thisRun = Played{};
    withPictures = false;
    headless.record = true;
    headless.onPoll = headlessSnapshot;
    headless.onSnapshot = keepSnapshot;
}

Played playDemo(const std::string& text, bool timed = false) {
    freshProgram();
    snapshotEveryPoll();
    withPictures = true;
    std::string message;
    if (!demoStartPlayback(std::make_unique<std::istringstream>(text), "test.demo", false, timed, message)) {
        thisRun.errors = message;
        thisRun.result.status = -2;
        return thisRun;
    }
    testing::internal::CaptureStderr();
    thisRun.result = headlessRun([] { return runGame(); });
    thisRun.errors = testing::internal::GetCapturedStderr();
    return thisRun;
}

void expectSameScreens(const std::vector<Shot>& a, const std::vector<Shot>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].kind, b[i].kind);
        EXPECT_EQ(a[i].chars, b[i].chars);
        EXPECT_EQ(a[i].colors, b[i].colors);
        EXPECT_EQ(a[i].page, b[i].page);
    }
}

void answerDialogue(const char* control) {
    for (const char* answer : {"4", "3", ".5", control}) scriptLine(answer);
}

// 128 up to 255, down to 0 and up to 128 again, one count a step.
int sweep(long s) { return static_cast<int>(s < 127 ? 128 + s : s < 382 ? 382 - s : s < 510 ? s - 382 : 128); }

// A player with a stick, driven from every poll and wait: button A at the
// map, a sweep of both axes on the calibration screen (one count a poll,
// so nothing wraps unseen), button B, then a turning walk and Esc. The
// clock advances one hundredth every three polls.

struct StickPlayer {
    long step = 0, sweepStep = 0, walkStep = 0;
    bool walking = false;
    void operator()() {
        ++step;
        if (step % 3 == 0) ++headless.centiseconds;
        if (machine.console.kind == ScreenKind::Text) {
            if (headless.script.empty()) joystickSetButton(0, step % 2 == 0);
            return;
        }
        joystickSetButton(0, false);
        if (machine.graphics.visiblePage != 0) walking = true;
        if (!walking) {
            // Out to 255 and 0 on x, then on y, back to the middle, B.
            long s = sweepStep++;
            joystickSetAxis(0, s < 510 ? sweep(s) : 128);
            joystickSetAxis(1, s < 510 ? 128 : sweep(s - 510));
            joystickSetButton(1, s > 1040 && s < 1050);
            return;
        }
        long w = walkStep++;
        joystickSetAxis(0, w < 300 ? 60 : 128);
        joystickSetAxis(1, w < 300 ? 128 : 80);
        if (w == 600) pushKey("\x1b");
    }
};

// Records the scripted game into path; the run's screens are returned.
Played recordGame(const std::string& path, bool joystickGame) {
    freshProgram();
    snapshotEveryPoll();
    headlessSetClock(45296.07);
    answerDialogue(joystickGame ? "j" : "t");
    if (!joystickGame) scriptKey(" ");
    std::string message;
    EXPECT_TRUE(demoStartRecording(path, message)) << message;
    if (joystickGame) {
        auto player = std::make_shared<StickPlayer>();
        headless.onPoll = [player] {
            (*player)();
            headlessSnapshot();
        };
        headless.onWait = [player] { (*player)(); };
    } else {
        headless.onWait = followArrows;
    }
    thisRun.result = headlessRun([] { return runGame(); });
    return thisRun;
}

// --- recording and playing back ---

TEST(Demo, AKeyboardGamePlaysBackWithTheSameScreens) {
    std::string path = tempPath("keyboard.demo");
    Played recorded = recordGame(path, false);
    ASSERT_EQ(recorded.result.status, 0);
    ASSERT_FALSE(recorded.result.starved);
    std::string text = readFile(path);
    std::vector<std::string> lines = linesOf(text);
    EXPECT_EQ(lines.front(), std::string("irrgarten-demo 2 ") + IRRGARTEN_VERSION);
    EXPECT_TRUE(lines.back().starts_with("e ") && lines.back().ends_with(" 0 exit")) << lines.back();

    Played played = playDemo(text);
    EXPECT_EQ(played.errors, "");
    EXPECT_EQ(played.result.status, 0);
    EXPECT_EQ(textScreenUtf8(), "Gratuliere! :-) Sie haben den Ausgang gefunden\n");
    expectSameScreens(recorded.snapshots, played.snapshots);
}

TEST(Demo, AJoystickGamePlaysBackWithTheSameScreens) {
    std::string path = tempPath("joystick.demo");
    Played recorded = recordGame(path, true);
    ASSERT_EQ(recorded.result.status, 0);
    ASSERT_FALSE(recorded.result.starved);
    std::string text = readFile(path);
    // The sweep and the walk: many screens, and the repeats of the passes
    // that saw nothing new gathered into repeat lines.
    EXPECT_GT(recorded.snapshots.size(), 200u);
    EXPECT_NE(text.find("\nr "), std::string::npos);

    Played played = playDemo(text);
    EXPECT_EQ(played.errors, "");
    EXPECT_EQ(played.result.status, 0);
    expectSameScreens(recorded.snapshots, played.snapshots);
}

// However the program ends, the demo gets the status of the end and how it
// came; a run that ends outside the game's ways gets no end line.
TEST(Demo, TheRecordingEndsWithTheProgramsEnd) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // after the dialogue
        const char* lastLine;           // its start or end
    } cases[] = {
        {"Esc in the walk", {" ", "\x1b"}, " 0 esc"},
        {"out of keys at the map", {}, "k "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = tempPath("end.demo");
        headlessReset();
        answerDialogue("t");
        for (const std::string& key : c.keys) scriptKey(key);
        std::string message;
        ASSERT_TRUE(demoStartRecording(path, message)) << message;
        headlessRun([] { return runGame(); });
        std::vector<std::string> lines = linesOf(readFile(path));
        std::string last = lines.back();
        std::string want = c.lastLine;
        if (want == "k ")
            EXPECT_EQ(last.substr(0, 2), want) << last;
        else
            EXPECT_TRUE(last.starts_with("e ") && last.ends_with(want)) << last;
        EXPECT_EQ(demo.mode, DemoMode::Off);
    }
    // Break in the dialogue: "*Break*", a key, status 1.
    std::string path = tempPath("break.demo");
    headlessReset();
    scriptKey("\x03");
    scriptKey("x");
    std::string message;
    ASSERT_TRUE(demoStartRecording(path, message)) << message;
    EXPECT_EQ(headlessRun([] { return runGame(); }).status, 1);
    std::vector<std::string> lines = linesOf(readFile(path));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].substr(lines[2].size() - 3), " 03");
    EXPECT_EQ(lines[4].substr(lines[4].size() - 3), " 78");
    EXPECT_TRUE(lines[5].starts_with("e ") && lines[5].ends_with(" 1 break")) << lines[5];
}

TEST(Demo, WhatWasTakenIsOnDiskWhileTheGameWaitsAndWithinHalfASecond) {
    std::string path = tempPath("flush.demo");
    headlessReset();
    answerDialogue("j");
    std::string message;
    ASSERT_TRUE(demoStartRecording(path, message)) << message;
    std::string atTheMap;
    long before = -1, afterPause = -1;
    // The game waits at the map for button A, which never comes: the run
    // ends there, out of input.
    headless.onWait = [&] {
        if (headless.script.empty() && atTheMap.empty()) atTheMap = readFile(path);
    };
    // While the game polls without waiting (here the map's first reads of
    // the stick): a pause longer than half a second, then the next reading,
    // which is on disk by the poll after it.
    headless.onPoll = [&] {
        if (machine.console.kind != ScreenKind::Text || machine.console.columns != 40) return;
        if (before < 0) {
            before = static_cast<long>(std::filesystem::file_size(path));
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
        } else if (afterPause < 0) {
            afterPause = static_cast<long>(std::filesystem::file_size(path));
        }
    };
    headlessRun([] { return runGame(); });
    EXPECT_GT(afterPause, before) << "nothing written within half a second of the pause";
    // The four answers' keys were in the file when the map waited.
    EXPECT_NE(atTheMap.find("k "), std::string::npos);
    EXPECT_NE(atTheMap.find(" 6a\n"), std::string::npos) << atTheMap;  // the "j"
    EXPECT_NE(atTheMap.find("\nc "), std::string::npos) << atTheMap;   // the carving's clock
    EXPECT_GT(static_cast<long>(atTheMap.size()), before);
}

// --- damaged demos at play ---

std::vector<std::string> committedLines(const std::string& name) { return linesOf(readFile(committed(name))); }

// The index of the first line that starts with start.
size_t lineStarting(const std::vector<std::string>& lines, const std::string& start) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].starts_with(start)) return i;
    ADD_FAILURE() << "no line starts with " << start;
    return 0;
}

TEST(Demo, APlaybackThatGoesWrongStopsNamingTheLine) {
    std::vector<std::string> good = committedLines("keyboard.demo");
    ASSERT_GT(good.size(), 20u);
    size_t clock = lineStarting(good, "c ");
    std::string clockTime = good[clock].substr(2, good[clock].find(' ', 2) - 2);
    std::vector<std::string> wrongKind = good, cutOff(good.begin(), good.begin() + 20), goesOn = good, damaged = good,
                             otherStatus = good;
    wrongKind[clock] = "k " + clockTime + " -";
    goesOn.insert(goesOn.end() - 1, "k " + good.back().substr(2, good.back().rfind(' ') - 2) + " -");
    damaged[7] = "k 999999999999 -";
    otherStatus.back() = otherStatus.back().substr(0, otherStatus.back().rfind(' ')) + " 1";
    std::vector<std::string> junkAfter = good, endTwice = good, twoDemos = good;
    junkAfter.push_back("hello");
    endTwice.push_back(good.back());
    twoDemos.insert(twoDemos.end(), good.begin(), good.end());
    // An end line while the game still asks: the player ends there, and
    // reads on to the file's end all the same.
    std::vector<std::string> endedEarly(good.begin(), good.begin() + 20);
    endedEarly.push_back("e " + good[19].substr(2, good[19].find(' ', 2) - 2) + " 0");
    endedEarly.push_back("k 999999 -");
    std::string afterTheEnd = "line " + std::to_string(good.size() + 1) + ": more after the end line";
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {"another kind", wrongKind,
         "line " + std::to_string(clock + 1) + ": the game asks for a clock reading, but the demo holds no key"},
        {"cut off", cutOff, "line 21: the demo ends here without its end line, but the game asks for a key"},
        {"more than the game takes", goesOn,
         "line " + std::to_string(good.size()) + ": the game ended, but the demo goes on"},
        {"a damaged line", damaged, "line 8: the time is 0 to"},
        {"another end", otherStatus,
         "line " + std::to_string(good.size()) + ": the game ended with status 0, the recorded one with 1"},
        {"something after the end", junkAfter, afterTheEnd},
        {"a second end line", endTwice, afterTheEnd},
        {"a second demo appended", twoDemos, afterTheEnd},
        {"more after an end the game did not reach", endedEarly, "line 22: more after the end line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played played = playDemo(joined(c.lines));
        EXPECT_EQ(played.result.status, 1);
        EXPECT_TRUE(demo.failed);
        EXPECT_EQ(played.errors.substr(0, 16 + c.message.size()), "demo test.demo: " + c.message) << played.errors;
    }
}

// The same end line with nothing after it, or a file without a last line
// end after it, ends the playback with the recorded status.
TEST(Demo, AnEndLineTheGameDidNotReachEndsThePlayback) {
    std::vector<std::string> good = committedLines("keyboard.demo");
    std::vector<std::string> lines(good.begin(), good.begin() + 20);
    lines.push_back("e " + good[19].substr(2, good[19].find(' ', 2) - 2) + " 3");
    Played played = playDemo(joined(lines));
    EXPECT_EQ(played.errors, "");
    EXPECT_EQ(played.result.status, 3);
    EXPECT_FALSE(demo.failed);
}

// A demo that says how its game ended: an end the game reaches by itself
// (the exit, Esc, *Break*) must be reached where the file has it, and as
// recorded; an end from outside (the window closed, a signal) ends the
// playback wherever it comes.
TEST(Demo, AnEndLineSaysHowTheGameEndedAndIsHeldToIt) {
    std::vector<std::string> good = committedLines("keyboard.demo");
    good[0] = "irrgarten-demo 2 " IRRGARTEN_VERSION;
    good.back() += " exit";
    ASSERT_TRUE(playDemo(joined(good)).errors.empty());
    auto early = [&](const std::string& end) {
        std::vector<std::string> lines(good.begin(), good.begin() + 20);
        lines.push_back("e " + good[19].substr(2, good[19].find(' ', 2) - 2) + " " + end);
        return lines;
    };
    std::vector<std::string> lineLost = good, otherEnd = good, noEnd(good.begin(), good.end() - 1);
    lineLost.erase(lineLost.end() - 2);  // the last step, out through the exit
    otherEnd.back() = otherEnd.back().substr(0, otherEnd.back().rfind(' ')) + " esc";
    std::string endLine = std::to_string(good.size());
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        int status;
        std::string message;  // "" for a playback that went right
    } cases[] = {
        {"closed early", early("0 closed"), 0, ""},
        {"a signal early", early("143 signal"), 143, ""},
        {"the host's end early", early("1 host"), 1, ""},
        {"the exit early", early("0 exit"), 1,
         "line 21: the recorded game ended through the exit, but this one goes on and asks for a key"},
        {"Esc early", early("0 esc"), 1, "line 21: the recorded game ended by Esc, but this one goes on"},
        {"*Break* early", early("1 break"), 1, "line 21: the recorded game ended by *Break*, but this one goes on"},
        {"a line lost", lineLost, 1,
         "line " + std::to_string(good.size() - 1) + ": the recorded game ended through the exit, but this one"},
        {"no end line", noEnd, 1,
         "line " + endLine + ": the demo ends here without its end line, but the game ended through the exit"},
        {"another way to end", otherEnd, 1,
         "line " + endLine + ": the game ended through the exit, the recorded one by Esc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played played = playDemo(joined(c.lines));
        EXPECT_EQ(played.result.status, c.status);
        EXPECT_EQ(demo.failed, !c.message.empty());
        EXPECT_EQ(played.errors.substr(0, std::min(played.errors.size(), 16 + c.message.size())),
                  c.message.empty() ? "" : "demo test.demo: " + c.message);
    }
}

TEST(Demo, AnotherGamesVersionIsNamedWhenItsDemoGoesWrong) {
    std::vector<std::string> lines = committedLines("keyboard.demo");
    lines[0] = "irrgarten-demo 1 0.9.1";
    lines.resize(10);
    Played played = playDemo(joined(lines));
    EXPECT_EQ(played.result.status, 1);
    EXPECT_NE(played.errors.find("(the demo comes from irrgarten 0.9.1, this is " IRRGARTEN_VERSION ")"),
              std::string::npos)
        << played.errors;
}

TEST(Demo, ADemoOfANewerFormatIsNotPlayed) {
    std::vector<std::string> lines = committedLines("keyboard.demo");
    std::string newer = std::to_string(demoFormatVersion + 1);
    lines[0] = "irrgarten-demo " + newer + " 2.0.0";
    Played played = playDemo(joined(lines));
    EXPECT_EQ(played.result.status, -2);
    EXPECT_NE(played.errors.find("demo test.demo: line 1: a demo of format version " + newer), std::string::npos)
        << played.errors;
    EXPECT_EQ(demo.mode, DemoMode::Off);
}

TEST(Demo, AFileThatIsNoFileIsRefusedWithItsReason) {
    struct Case {
        std::string path, message;
    } cases[] = {
        {tempPath("no such.demo"), "cannot read it: No such file or directory"},
        {testing::TempDir(), "line 1: the file cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string message;
        EXPECT_FALSE(demoStartPlayback(c.path, false, false, message));
        EXPECT_EQ(message, "demo " + c.path + ": " + c.message);
        EXPECT_EQ(demo.mode, DemoMode::Off);
    }
    std::string message;
    EXPECT_FALSE(demoStartRecording(tempPath("no such folder/x.demo"), message));
    EXPECT_NE(message.find("cannot write it: No such file or directory"), std::string::npos) << message;
}

// A full disk ends the recording, not the game: the game is played to its
// end, and the run ends as one whose demo went wrong.
TEST(Demo, ARecordingTheDiskCannotTakeEndsWithTheStatusOfADemoGoneWrong) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Played recorded = recordGame("/dev/full", false);
    EXPECT_EQ(recorded.result.status, 1);
    EXPECT_FALSE(recorded.result.starved);
    EXPECT_TRUE(demo.recordingLost);
    EXPECT_EQ(machine.endCause, EndCause::Exit);
    EXPECT_EQ(demo.mode, DemoMode::Off);
}

// --- the committed demos ---

bool updatingGoldens() {
    const char* flag = std::getenv("IRR_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

void expectPicture(const Shot& shot, const std::string& name) {
    std::string path = committed(name + ".png");
    if (updatingGoldens()) {
        ASSERT_TRUE(writePng(path, shot.picture.width, shot.picture.height, shot.picture.pixels.data())) << path;
        return;
    }
    PngImage stored;
    ASSERT_TRUE(readPng(path, stored)) << path;
    EXPECT_EQ(stored.width, shot.picture.width);
    EXPECT_EQ(stored.height, shot.picture.height);
    EXPECT_TRUE(stored.pixels == shot.picture.pixels) << name << " differs from " << path;
}

void expectLastFrame(const std::vector<Shot>& shots, const std::string& name) {
    for (auto it = shots.rbegin(); it != shots.rend(); ++it)
        if (it->kind == ScreenKind::Graphics) return expectPicture(*it, name);
    ADD_FAILURE() << "no frame for " << name;
}

TEST(Demo, TheCommittedKeyboardWalkEndsAtTheExitWithItsPictures) {
    Played played = playDemo(readFile(committed("keyboard.demo")));
    EXPECT_EQ(played.errors, "");
    ASSERT_EQ(played.result.status, 0);
    EXPECT_EQ(textScreenUtf8(), "Gratuliere! :-) Sie haben den Ausgang gefunden\n");
    const Shot* map = nullptr;
    for (const Shot& shot : played.snapshots)
        if (shot.kind == ScreenKind::Text && shot.columns == 40) map = &shot;
    ASSERT_TRUE(map);
    expectPicture(*map, "keyboard-map");
    expectLastFrame(played.snapshots, "keyboard-last-frame");
}

TEST(Demo, TheCommittedJoystickWalkPlaysTheSameTwiceWithItsPictures) {
    std::string text = readFile(committed("joystick.demo"));
    Played first = playDemo(text);
    EXPECT_EQ(first.errors, "");
    ASSERT_EQ(first.result.status, 0);
    Played second = playDemo(text);
    ASSERT_EQ(first.snapshots.size(), second.snapshots.size());
    // The same pictures, and written as irrgarten-shot writes them (every
    // tenth, which is enough for the encoder), the same bytes.
    for (size_t i = 0; i < first.snapshots.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(first.snapshots[i].picture.pixels == second.snapshots[i].picture.pixels);
        if (i % 10 != 0) continue;
        std::string a = tempPath("first.png"), b = tempPath("second.png");
        const Picture &p = first.snapshots[i].picture, &q = second.snapshots[i].picture;
        ASSERT_TRUE(writePng(a, p.width, p.height, p.pixels.data()) && writePng(b, q.width, q.height, q.pixels.data()));
        EXPECT_TRUE(readFile(a) == readFile(b));
    }
    // The calibration screen as B ended it (on page 0, before the first
    // frame of the walk on page 1), and the last frame of the walk.
    const Shot* calibrated = nullptr;
    for (size_t i = 0; i < first.snapshots.size() && first.pages[i] != 1; ++i)
        if (first.snapshots[i].kind == ScreenKind::Graphics && first.pages[i] == 0) calibrated = &first.snapshots[i];
    ASSERT_TRUE(calibrated);
    expectPicture(*calibrated, "joystick-calibrated");
    expectLastFrame(first.snapshots, "joystick-last-frame");
}

TEST(Demo, ATimedPlaybackSaysHowFastItsFramesCame) {
    Played played = playDemo(readFile(committed("joystick.demo")), true);
    std::string said = demo.report;
    EXPECT_EQ(played.result.status, 0);
    EXPECT_NE(said.find(" frames in "), std::string::npos) << said;
    EXPECT_NE(said.find(" frames per second; frame time median "), std::string::npos) << said;
    EXPECT_NE(said.find(" ms, 99th percentile "), std::string::npos) << said;
}

// Figures of a playback that went wrong would be of half a game, or of
// another one: whatever fault stops it, at its end or before, none are said.
TEST(Demo, ATimedPlaybackThatGoesWrongSaysNoFigures) {
    std::vector<std::string> good = committedLines("keyboard.demo");
    std::vector<std::string> otherStatus = good, goesOn = good, junkAfter = good,
                             cutOff(good.begin(), good.begin() + 20);
    otherStatus.back() = otherStatus.back().substr(0, otherStatus.back().rfind(' ')) + " 1";
    goesOn.insert(goesOn.end() - 1, "k " + good.back().substr(2, good.back().rfind(' ') - 2) + " -");
    junkAfter.push_back("hello");
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    } cases[] = {{"another end", otherStatus}, {"goes on", goesOn}, {"after the end", junkAfter}, {"cut off", cutOff}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played played = playDemo(joined(c.lines), true);
        std::string said = demo.report;
        EXPECT_EQ(played.result.status, 1);
        EXPECT_NE(played.errors, "");
        EXPECT_EQ(said, "");
    }
}

}  // namespace
