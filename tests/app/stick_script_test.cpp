// Whole joystick games on the scripted host, the stick moved by a script
// poll by poll and the walk timed by moves of the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/game_flow.h"
#include "controls/controls_state.h"
#include "fresh_program.h"
#include "host/headless/headless_host.h"
#include "machine/console.h"
#include "machine/machine.h"
#include "view/view.h"

namespace {

StickStep held(int x, int y, long polls, bool a = false, bool b = false) { return {x, y, a, b, polls, 0}; }
StickStep clockMove(int centiseconds) { return {127, 127, false, false, 1, centiseconds}; }

// The map's first looks at the stick take 120 polls; then button A leaves
// it, the stick sweeps two corners and back in steps of 64 counts (as a
// real one moves: from 255 a reading of 127 would count on to 383), B ends
// the calibration, and the stick is pushed fully forward before the clock
// moves on by the given time.
std::vector<StickStep> mapCalibrationAndForward(int centiseconds) {
    std::vector<StickStep> steps = {held(127, 127, 130), held(127, 127, 3, true), held(127, 127, 3)};
    for (int reading : {191, 255, 191, 127, 63, 0, 63, 127}) steps.push_back(held(reading, reading, 20));
    steps.push_back(held(127, 127, 5, false, true));
    for (int reading : {127, 63, 0}) steps.push_back(held(127, reading, 20));
    if (centiseconds > 0) steps.push_back(clockMove(centiseconds));
    steps.push_back(held(127, 0, 40));
    return steps;
}

struct Walked {
    RunResult result;
    ScreenKind kind;
    float x, y;
};

Walked walk(const std::vector<StickStep>& steps, bool escape) {
    freshProgram();
    headlessSetClock(45296.07);
    for (const char* answer : {"5", "4", "0.5", "J"}) scriptLine(answer);
    if (escape) scriptKey("\x1b");
    scriptStick(steps);
    Walked walked;
    walked.result = headlessRun([] { return runGame(); });
    walked.kind = machine.console.kind;
    walked.x = view.camera.x;
    walked.y = view.camera.y;
    return walked;
}

TEST(StickScript, TheStickLeavesTheMapCalibratesAndTheClockTimesTheWalk) {
    Walked standing = walk(mapCalibrationAndForward(0), false);
    // The script used up in the walk, nothing else comes: the game stops
    // there, not after endless frames.
    EXPECT_TRUE(standing.result.starved);
    EXPECT_EQ(standing.kind, ScreenKind::Graphics);
    const JoystickCalibration& c = controls.joystickCalibration;
    // The sweep from rest to 255 and from there to 0: the wide counts
    // run on past 255 and back.
    EXPECT_EQ(c.maxX, 255);
    EXPECT_EQ(c.maxY, 255);
    EXPECT_EQ(c.minX, 0);
    EXPECT_EQ(c.minY, 0);

    // Full forward while the clock moves on by 0.2 s: 0.9 units a second
    // along the heading, the four frames' shares adding up to the whole
    // time (the clock's own steps, in single precision, leave a little).
    Walked moved = walk(mapCalibrationAndForward(20), false);
    EXPECT_TRUE(moved.result.starved);
    EXPECT_NEAR(std::hypot(moved.x - standing.x, moved.y - standing.y), 0.18, 0.002);
}

TEST(StickScript, KeysComeOnceTheStickIsUsedUpAndAWalkWithoutAStickStaysStill) {
    // Esc typed after the stick's steps ends the walk.
    Walked ended = walk(mapCalibrationAndForward(20), true);
    EXPECT_FALSE(ended.result.starved);
    EXPECT_EQ(ended.result.status, 0);
    EXPECT_EQ(ended.kind, ScreenKind::Text);
    // Before the map looks at the stick nothing of the script is taken: a
    // script of only A presses leaves the game at the map.
    Walked atTheMap = walk({held(127, 127, 100), held(127, 127, 100, true)}, false);
    EXPECT_TRUE(atTheMap.result.starved);
    EXPECT_EQ(atTheMap.kind, ScreenKind::Text);
}

}  // namespace
