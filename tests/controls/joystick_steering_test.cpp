// Frame timing and joystick steering, one control step at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"
#include "maze/world.h"
#include "view/view.h"

namespace {

// A stick calibrated over 0..200 on both axes: 100 is the middle, 0 full
// forward or left, 200 full back or right.
void calibrateOver0To200() {
    JoystickCalibration& c = controls.joystickCalibration;
    c.minX = c.minY = 0;
    c.maxX = c.maxY = 200;
    c.scaleX = c.scaleY = 2.0f / 200.0f;
    c.offsetX = c.offsetY = 200.0f * c.scaleX / 2.0f;
    c.refX = c.refY = 100;
}

struct Buttons {
    bool a = false, b = false;
};

void setStick(int x, int y, Buttons buttons = {}) {
    joystickSetAxis(0, x);
    joystickSetAxis(1, y);
    joystickSetButton(0, buttons.a);
    joystickSetButton(1, buttons.b);
}

class Steering : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        worldReset();
        viewReset();
        controlsReset();
        view.camera.x = 5.425f;
        view.camera.y = 3.425f;
        calibrateOver0To200();
        setStick(100, 100);
    }

    // The timer started at start, then one step at each later clock time.
    void startAt(double start) {
        headlessSetClock(start);
        ASSERT_FALSE(headlessRun([] { startFrameTimer(); }).starved);
    }
    void stepAt(double clock) {
        headlessSetClock(clock);
        ASSERT_FALSE(headlessRun([] { joystickControlStep(); }).starved);
    }
};

// --- frame timing ---

TEST_F(Steering, FrameTimeIsTheWeightedMeanOfTheLastFourFrames) {
    struct Frame {
        double duration;
        float frameTime;
    };
    // 0.4, 0.3, 0.2, 0.1 from the newest; before the start every frame
    // counts as none. The clock does not advance in the last two frames.
    const Frame frames[] = {
        {0.10, 0.04f},                 // 0.4 * 0.1
        {0.20, 0.11f},                 // 0.4 * 0.2 + 0.3 * 0.1
        {0.30, 0.20f}, {0.50, 0.34f},  // 0.4 * 0.5 + 0.3 * 0.3 + 0.2 * 0.2 + 0.1 * 0.1
        {0.00, 0.23f},                 // 0.3 * 0.5 + 0.2 * 0.3 + 0.1 * 0.2
        {0.00, 0.13f},                 // 0.2 * 0.5 + 0.1 * 0.3
        {0.70, 0.33f},                 // 0.4 * 0.7 + 0.1 * 0.5
    };
    double clock = 1000.0;
    startAt(clock);
    EXPECT_FLOAT_EQ(controls.frameTimer.baseTime, 1500.0f);
    for (const Frame& f : frames) {
        clock += f.duration;
        stepAt(clock);
        EXPECT_NEAR(controls.frameTime, f.frameTime, 2e-4) << "frame ending at " << clock;
    }
}

TEST_F(Steering, SteadyQuarterSecondFramesWalk0225PerFrame) {
    setStick(100, 0);  // fully forward, B not held
    startAt(2000.0);
    float lastY = view.camera.y;
    for (int frame = 1; frame <= 8; ++frame) {
        stepAt(2000.0 + 0.25 * frame);
        if (frame >= 4) {
            EXPECT_NEAR(controls.frameTime, 0.25f, 1e-4) << "frame " << frame;
            EXPECT_NEAR(view.camera.y - lastY, 0.225f, 1e-4) << "frame " << frame;
        }
        lastY = view.camera.y;
    }
    EXPECT_NEAR(view.camera.x, 5.425f, 1e-5) << "heading 90 walks along +y only";
    EXPECT_FLOAT_EQ(view.camera.heading, 90.0f);
}

TEST_F(Steering, TimesTheFramesAcrossMidnightLikeAnyOther) {
    setStick(100, 0);
    startAt(86399.0);
    float lastY = view.camera.y;
    for (int frame = 1; frame <= 12; ++frame) {
        double clock = 86399.0 + 0.25 * frame;
        stepAt(clock >= 86400.0 ? clock - 86400.0 : clock);
        if (frame >= 4) {
            EXPECT_NEAR(controls.frameTime, 0.25f, 1e-3) << "frame " << frame;
            EXPECT_NEAR(view.camera.y - lastY, 0.225f, 1e-3) << "frame " << frame;
        }
        lastY = view.camera.y;
    }
}

// A clock set back, as at the end of summer time: the frame it happens in
// takes no time, and the walk goes on forward from there.
TEST_F(Steering, AClockSetBackStandsStillForAFrameAndNeverWalksBackward) {
    setStick(100, 0);
    double clock = 10800.0;
    startAt(clock);
    float lastY = view.camera.y;
    for (int frame = 1; frame <= 12; ++frame) {
        clock += frame == 6 ? -3600.0 : 0.25;
        stepAt(clock);
        EXPECT_GE(controls.frameTime, 0.0f) << "frame " << frame;
        EXPECT_GE(view.camera.y, lastY) << "frame " << frame;
        if (frame >= 10) {
            EXPECT_NEAR(view.camera.y - lastY, 0.225f, 1e-3) << "frame " << frame;
        }
        lastY = view.camera.y;
    }
}

// --- speeds ---

TEST_F(Steering, SpeedAndTurnRateFollowTheButtonsAndTheDeflection) {
    struct Case {
        const char* what;
        int x, y;
        Buttons buttons;
        float forwardPerSecond;  // along the heading
        float rightPerSecond;    // toward heading + 90
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"walk", 100, 0, {}, 0.9f, 0, 0},
        {"walk back fast", 100, 200, {false, true}, -2.7f, 0, 0},
        {"turn", 200, 100, {}, 0, 0, 70},
        {"turn left fast", 0, 100, {false, true}, 0, 0, -210},
        {"slide right", 200, 100, {true, false}, 0, 0.9f, 0},
        {"slide left fast", 0, 100, {true, true}, 0, -2.7f, 0},
        {"slide forward", 100, 0, {true, false}, 0.9f, 0, 0},
        {"creep", 101, 100, {}, 0, 0, 0.7f},  // no dead zone
    };
    for (const Case& c : cases) {
        SetUp();
        setStick(c.x, c.y, c.buttons);
        startAt(3000.0);
        for (int frame = 1; frame <= 4; ++frame) stepAt(3000.0 + 0.25 * frame);
        // Heading 90 and its cosine and sine as the view set them: forward
        // is +y, right is -x.
        view.camera = Camera{};
        view.camera.x = 5.425f;
        view.camera.y = 3.425f;
        stepAt(3001.25);
        ASSERT_NEAR(controls.frameTime, 0.25f, 1e-4) << c.what;
        EXPECT_NEAR(view.camera.y - 3.425f, 0.25f * c.forwardPerSecond, 1e-4) << c.what;
        EXPECT_NEAR(5.425f - view.camera.x, 0.25f * c.rightPerSecond, 1e-4) << c.what;
        EXPECT_NEAR(view.camera.heading - 90.0f, 0.25f * c.degreesPerSecond, 1e-3) << c.what;
    }
}

TEST_F(Steering, SlidingKeepsHeadingAndItsCosineAndSine) {
    setStick(200, 0, {true, false});
    view.camera.heading = 400.0f;
    view.camera.cosHeading = 0.6f;
    view.camera.sinHeading = 0.8f;
    startAt(100.0);
    stepAt(100.5);
    EXPECT_EQ(view.camera.heading, 400.0f);
    EXPECT_EQ(view.camera.cosHeading, 0.6f);
    EXPECT_EQ(view.camera.sinHeading, 0.8f);
    // Forward along (0.6, 0.8) and right along (-0.8, 0.6), 0.2 s at 0.9.
    EXPECT_NEAR(view.camera.x, 5.425f + 0.18f * (0.6f - 0.8f), 1e-4);
    EXPECT_NEAR(view.camera.y, 3.425f + 0.18f * (0.8f + 0.6f), 1e-4);
}

TEST_F(Steering, TurningWalksAlongTheHalfwayDirection) {
    setStick(200, 0, {false, true});  // full right and forward, B held
    startAt(500.0);
    for (int frame = 1; frame <= 3; ++frame) stepAt(500.0 + 0.25 * frame);
    float heading = view.camera.heading, x = view.camera.x, y = view.camera.y;
    stepAt(501.0);
    EXPECT_NEAR(view.camera.heading, heading + 52.5f, 1e-3);
    float halfway = (heading + 26.25f) * viewConstants::degreesToRadians;
    EXPECT_NEAR(view.camera.cosHeading, std::cos(halfway), 1e-5);
    EXPECT_NEAR(view.camera.sinHeading, std::sin(halfway), 1e-5);
    EXPECT_NEAR(view.camera.x - x, 0.675f * std::cos(halfway), 1e-4);
    EXPECT_NEAR(view.camera.y - y, 0.675f * std::sin(halfway), 1e-4);

    // Kept on turning, the heading grows past 360 without being reduced.
    for (int frame = 5; frame <= 40; ++frame) stepAt(500.0 + 0.25 * frame);
    EXPECT_GT(view.camera.heading, 720.0f);
}

// --- stalled frames ---

// The first frame of the walk after a stall, on a 3 x 3 maze with every
// wall present except those the test opens: the control step, then the
// clamp, as the walk runs them.
class StalledFrame : public Steering {
protected:
    void SetUp() override {
        Steering::SetUp();
        world.settings.n = world.settings.m = 3;
        ASSERT_EQ(headlessRun([] {
                      initMazeGrids(3, 3);
                      setUpView();
                  }).status,
                  0);
    }
    void stallFor(double seconds) {
        startAt(100.0);
        headlessSetClock(100.0 + seconds);
        ASSERT_EQ(headlessRun([] {
                      locateCamera();
                      joystickControlStep();
                      clampToWalls();
                  }).status,
                  0);
    }
};

TEST_F(StalledFrame, GoesThroughOpeningsButNoFartherThanTheNextWall) {
    struct Case {
        const char* what;
        int x, y;
        Buttons buttons;
        float endX, endY;  // NAN: anywhere within the maze
    };
    const Case cases[] = {
        {"forward", 100, 0, {false, true}, 1.425f, 3.0f - 0.3f},
        {"back", 100, 200, {false, true}, 1.425f, 1.0f - 0.85f},
        {"slide left", 0, 100, {true, true}, 3.0f - 0.3f, 1.425f},
        {"slide right", 200, 100, {true, false}, 1.0f - 0.85f, 1.425f},
        {"forward while turning", 200, 0, {false, true}, NAN, NAN},
        {"slide diagonally", 0, 200, {true, true}, NAN, NAN},
    };
    for (const Case& c : cases) {
        SetUp();
        // Cell (2, 2) open to its four neighbours, facing +y.
        world.maze.vWall(1, 2) = world.maze.vWall(2, 2) = wallOpen;
        world.maze.hWall(2, 1) = world.maze.hWall(2, 2) = wallOpen;
        view.camera.x = view.camera.y = 1.425f;
        setStick(c.x, c.y, c.buttons);
        stallFor(3600.0);
        ASSERT_TRUE(std::isfinite(view.camera.x) && std::isfinite(view.camera.y)) << c.what;
        if (std::isnan(c.endX)) {
            EXPECT_GE(view.camera.x, 0.15f) << c.what;
            EXPECT_LE(view.camera.x, 2.7f) << c.what;
            EXPECT_GE(view.camera.y, 0.15f) << c.what;
            EXPECT_LE(view.camera.y, 2.7f) << c.what;
        } else {
            EXPECT_NEAR(view.camera.x, c.endX, 1e-4) << c.what;
            EXPECT_NEAR(view.camera.y, c.endY, 1e-4) << c.what;
        }
    }
}

// --- the stick's counts ---

TEST_F(Steering, ToleranceCorrectionRunsItsTwoTestsInOrder) {
    struct Case {
        int16_t min, max, reference;
        int reading;
        int16_t count;  // after the unwrap and the correction
    };
    const Case cases[] = {
        {100, 120, 120, 200, 200},  // lowered to -56, then raised back
        {100, 120, 0, 200, 200},    // -56 far below: raised
        {100, 120, 250, 90, 90},    // 346 far above: lowered to 90, just within
        {100, 120, 250, 89, 345},   // 345 lowered to 89, more than 10 below: back
        {100, 120, 120, 130, 130},  // exactly 10 above: kept
        {100, 120, 120, 90, 90},    // exactly 10 below: kept
        {0, 250, 200, 4, 260},      // 260 within tolerance of 250
        {0, 250, 200, 5, 5},        // 261 lowered to 5, inside the range
    };
    for (const Case& c : cases) {
        SetUp();
        JoystickCalibration& cal = controls.joystickCalibration;
        cal.minX = c.min, cal.maxX = c.max, cal.refX = c.reference;
        // y gets the same counts on a range 1000 higher, so its own extremes
        // must be the ones used.
        cal.minY = static_cast<int16_t>(c.min + 1000);
        cal.maxY = static_cast<int16_t>(c.max + 1000);
        cal.refY = static_cast<int16_t>(c.reference + 1000);
        setStick(c.reading, (c.reading + 1000) & 0xFF);
        startAt(10.0);
        stepAt(10.1);
        EXPECT_EQ(cal.refX, c.count) << "reference " << c.reference << " reading " << c.reading;
        EXPECT_EQ(cal.refY, c.count + 1000) << "y, reference " << c.reference;
    }
}

// --- keys ---

TEST_F(Steering, ReadsOneKeyWithoutWaiting) {
    startAt(10.0);
    pushKey("a");
    pushKey("\x1b");
    stepAt(10.1);
    EXPECT_EQ(controls.lastKey, "a");
    stepAt(10.2);
    EXPECT_EQ(controls.lastKey, "\x1b");
    stepAt(10.3);  // nothing typed: the step goes on
    EXPECT_EQ(controls.lastKey, "");
}

}  // namespace
