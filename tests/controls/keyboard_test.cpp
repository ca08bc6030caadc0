// The key table of the keyboard walk, one frame per key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/controls_state.h"
#include "controls/walk_fixture.h"

namespace {

using namespace walk;

// A 5 x 5 maze with every interior segment open: nothing but the border and
// the posts can hold the camera in these tests.
class Keyboard : public ::testing::Test {
protected:
    // Tests also call this between cases to start again on a fresh maze. The entrance and exit are
    // both in column 3.
    void SetUp() override {
        buildClosedMaze(5, 5, 3, 3);
        // x stops at 4 here, and y at 4 below, because the right side of column 5 and the
        // underside of row 5 are the border, which stays closed.
        for (int y = 1; y <= 5; ++y)
            for (int x = 1; x <= 4; ++x) openRight(x, y);
        for (int y = 1; y <= 4; ++y)
            for (int x = 1; x <= 5; ++x) openBelow(x, y);
    }
};

// --- turns and step sizes ---

TEST_F(Keyboard, TurnsAndStepSizes) {
    struct Case {
        const char* what;
        float heading;
        std::vector<std::string> keys;
        float wantHeading, wantStep, wantTurn;
    };
    const Case cases[] = {
        {"left from 0 wraps", 0, {left}, 351, 0.1f, 9},
        {"right to 360 is 0", 351, {right}, 0, 0.1f, 9},
        {"ten rights from 0", 0, std::vector<std::string>(10, right), 90, 0.1f, 9},
        {"Page Up", 90, {pageUp}, 90, 0.125f, 11.25f},
        {"Page Down", 90, {pageDown}, 90, 0.08f, 7.2f},
        {"grid mode", 90, {"E"}, 90, 1, 90},
        {"grid mode, lower case", 90, {"e"}, 90, 1, 90},
        {"grid mode, Page Up twice: capped", 90, {"E", pageUp, pageUp}, 90, 1.5625f, 120},
        {"grid mode, Page Up three times", 90, {"E", pageUp, pageUp, pageUp}, 90, 1.953125f, 120},
        {"then Page Down: no cap", 90, {"E", pageUp, pageUp, pageUp, pageDown}, 90, 1.5625f, 140.625f},
        {"capped turn step turns 120", 90, {"E", pageUp, pageUp, right}, 210, 1.5625f, 120},
        {"uncapped turn step", 90, {"E", pageUp, pageUp, pageUp, pageDown, left}, 309.375f, 1.5625f, 140.625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        place(2.425f, 2.425f, c.heading);
        for (const std::string& key : c.keys) frame(key);
        EXPECT_FLOAT_EQ(view.camera.heading, c.wantHeading);
        EXPECT_FLOAT_EQ(view.camera.stepSize, c.wantStep);
        EXPECT_FLOAT_EQ(view.camera.turnStep, c.wantTurn);
        float a = view.camera.heading * viewConstants::degreesToRadians;
        EXPECT_FLOAT_EQ(view.camera.cosHeading, std::cos(a));
        EXPECT_FLOAT_EQ(view.camera.sinHeading, std::sin(a));
    }
}

TEST_F(Keyboard, StepSizeHasNoLimitsOfItsOwn) {
    place(2.425f, 2.425f, 90);
    for (int i = 0; i < 60; ++i) frame(pageUp);
    EXPECT_FLOAT_EQ(view.camera.stepSize, 0.1f * std::pow(1.25f, 60.0f));
    EXPECT_FLOAT_EQ(view.camera.turnStep, 120);
    for (int i = 0; i < 120; ++i) frame(pageDown);
    EXPECT_NEAR(view.camera.stepSize, 0.1f * std::pow(1.25f, -60.0f), 1e-12);
    EXPECT_LT(view.camera.turnStep, 1e-4f);
}

// --- moves ---

TEST_F(Keyboard, StepsAlongAndAcrossTheHeading) {
    struct Case {
        const char* what;
        float heading;
        std::string key;
        float dx, dy;
    };
    const Case cases[] = {
        {"forward along +x", 0, up, 0.1f, 0},
        {"forward along +y", 90, up, 0, 0.1f},
        {"back from +y", 90, down, 0, -0.1f},
        {"left of +y is +x", 90, ctrlLeft, 0.1f, 0},
        {"right of +y is -x", 90, ctrlRight, -0.1f, 0},
        {"left of -x is +y", 180, ctrlLeft, 0, 0.1f},
        {"forward at 45", 45, up, 0.0707107f, 0.0707107f},
        {"right of 45 is 135", 45, ctrlRight, -0.0707107f, 0.0707107f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(2.425f, 2.425f, c.heading);
        frame(c.key);
        EXPECT_NEAR(view.camera.x - 2.425f, c.dx, 1e-6);
        EXPECT_NEAR(view.camera.y - 2.425f, c.dy, 1e-6);
        EXPECT_FLOAT_EQ(view.camera.heading, c.heading);
    }
}

// Exactly the single-precision sum, one rounding per operation.
TEST_F(Keyboard, AShortStepIsThePlainSum) {
    place(2.425f, 2.425f, 27);
    view.camera.stepSize = 0.93f;
    volatile float dx = view.camera.stepSize * view.camera.cosHeading;
    volatile float dy = view.camera.stepSize * view.camera.sinHeading;
    float wantX = 2.425f + dx, wantY = 2.425f + dy;
    frame(up);
    EXPECT_EQ(view.camera.x, wantX);
    EXPECT_EQ(view.camera.y, wantY);
}

TEST_F(Keyboard, KeysOutsideTheTableChangeNothingButStillEndTheWait) {
    const std::string keys[] = {"s", "t", "H", "K", "P", "S", "x", "\r", extendedKey(59), esc};
    for (const std::string& key : keys) {
        SCOPED_TRACE(static_cast<int>(key.back()));
        place(2.425f, 2.425f, 90);
        view.camera.heading = -90;  // the reduction still runs
        frame(key);
        EXPECT_EQ(controls.lastKey, key);
        EXPECT_EQ(view.camera.x, 2.425f);
        EXPECT_EQ(view.camera.y, 2.425f);
        EXPECT_FLOAT_EQ(view.camera.heading, 270);
        EXPECT_NEAR(view.camera.sinHeading, -1, 1e-6);
        EXPECT_FLOAT_EQ(view.camera.stepSize, 0.1f);
    }
}

// --- snapping ---

TEST_F(Keyboard, SnapToGrid) {
    struct Case {
        float x, y, heading;
        std::string key;
        float wantX, wantY, wantHeading;
    };
    const Case cases[] = {
        {2.9f, 1.2f, 90, "o", 2.425f, 1.425f, 90},
        {2.95f, 1.2f, 90, "O", 3.425f, 1.425f, 90},  // inside the strip: the next cell
        {1.1f, 3.92f, 90, "o", 1.425f, 3.425f, 90},
        {1.1f, 3.93f, 90, "o", 1.425f, 4.425f, 90},
        {2.425f, 2.425f, 45, "o", 2.425f, 2.425f, 90},  // halves round up
        {2.425f, 2.425f, 44, "o", 2.425f, 2.425f, 0},
        {2.425f, 2.425f, 135, "o", 2.425f, 2.425f, 180},
        {2.425f, 2.425f, 315, "o", 2.425f, 2.425f, 0},  // 360, reduced in the same frame
        {2.9f, 2.0f, 300, "E", 2.425f, 2.425f, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.heading);
        place(c.x, c.y, c.heading);
        view.camera.stepSize = 0.3f;
        frame(c.key);
        EXPECT_FLOAT_EQ(view.camera.x, c.wantX);
        EXPECT_FLOAT_EQ(view.camera.y, c.wantY);
        EXPECT_FLOAT_EQ(view.camera.heading, c.wantHeading);
        EXPECT_FLOAT_EQ(view.camera.stepSize, c.key == "E" ? 1.0f : 0.3f);
    }
}

// Grid mode walks from cell centre to cell centre. A step of a whole cell
// goes in pieces, and an unhindered one still ends on the plain sum.
TEST_F(Keyboard, GridModeStepsOneCell) {
    place(2.7f, 2.6f, 80);
    frame("e");
    frame(up);
    EXPECT_EQ(view.camera.x, 2.425f);
    EXPECT_EQ(view.camera.y, 2.425f + 1.0f);
    frame(left);
    frame(up);
    EXPECT_EQ(view.camera.x, 2.425f + 1.0f);
    EXPECT_EQ(view.camera.y, 2.425f + 1.0f);
}

// --- the wait ---

TEST_F(Keyboard, KeysTypedMeanwhileAreUsedOnePerFrameInOrder) {
    place(2.425f, 2.425f, 90);
    pushKey(right);
    pushKey(pageUp);
    pushKey(left);
    const float headings[] = {99, 99, 87.75f};
    for (float want : headings) {
        ASSERT_FALSE(headlessRun([] { keyboardControlStep(); }).starved);
        EXPECT_FLOAT_EQ(view.camera.heading, want);
    }
    EXPECT_EQ(keysWaiting(), 0);
}

TEST_F(Keyboard, WaitsUntilAKeyArrives) {
    place(2.425f, 2.425f, 90);
    int waits = 0;
    headless.onWait = [&] {
        if (++waits == 3) pushKey(right);
    };
    ASSERT_FALSE(headlessRun([] { keyboardControlStep(); }).starved);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(controls.lastKey, right);
    EXPECT_FLOAT_EQ(view.camera.heading, 99);
}

}  // namespace
