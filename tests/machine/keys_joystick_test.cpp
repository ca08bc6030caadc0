// The key queue and the joystick's axes, live buttons and press latches.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"

namespace {

// --- keyboard ---

TEST(ReadKey, KeysComeInTheOrderTypedAndNeverWait) {
    headlessReset();
    EXPECT_EQ(readKey(), "");
    pushKey("a");
    pushKey(extendedKey(scan::up));
    pushKey("\x1b");
    pushKey("a");
    EXPECT_EQ(keysWaiting(), 4);
    EXPECT_EQ(readKey(), "a");
    std::string up = readKey();
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0], '\0');
    EXPECT_EQ(up[1], 72);
    EXPECT_EQ(readKey(), "\x1b");
    EXPECT_EQ(readKey(), "a");  // a repeated key is not merged
    EXPECT_EQ(readKey(), "");
}

// --- joystick ---

class Joystick : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }
};

TEST_F(Joystick, AxesReadTheLastReportedPosition) {
    for (int n = 0; n < 4; ++n) EXPECT_EQ(joystickAxis(n), 0);
    joystickSetAxis(0, 200);
    joystickSetAxis(1, 300);
    joystickSetAxis(3, -5);
    EXPECT_EQ(joystickAxis(0), 200);
    EXPECT_EQ(joystickAxis(1), 255);
    EXPECT_EQ(joystickAxis(3), 0);
    joystickReleaseAll();
    EXPECT_EQ(joystickAxis(0), 200);
}

TEST_F(Joystick, EvenNumbersReadTheLatchOnceOddNumbersTheLiveState) {
    joystickSetButton(0, true);  // joystick A, button 1
    EXPECT_EQ(joystickButton(1), -1);
    EXPECT_EQ(joystickButton(0), -1);
    EXPECT_EQ(joystickButton(0), 0);  // still held, but already reported
    EXPECT_EQ(joystickButton(1), -1);
    joystickSetButton(0, false);
    EXPECT_EQ(joystickButton(1), 0);
    EXPECT_EQ(joystickButton(0), 0);
    joystickSetButton(0, true);  // a second press is a new report
    EXPECT_EQ(joystickButton(0), -1);
}

TEST_F(Joystick, PressShorterThanAPollIsReportedOnce) {
    joystickSetButton(1, true);  // joystick A, button 2
    joystickSetButton(1, false);
    EXPECT_EQ(joystickButton(5), 0);
    EXPECT_EQ(joystickButton(4), -1);
    EXPECT_EQ(joystickButton(4), 0);
}

TEST_F(Joystick, ButtonNumbersMapToTheirButtons) {
    // Our buttons: 0 = A1, 1 = A2, 2 = B1, 3 = B2; the game's live numbers.
    const int liveNumber[4] = {1, 5, 3, 7};
    for (int button = 0; button < 4; ++button) {
        SCOPED_TRACE(button);
        headlessReset();
        joystickSetButton(button, true);
        for (int n = 1; n < 8; n += 2) EXPECT_EQ(joystickButton(n), n == liveNumber[button] ? -1 : 0) << n;
        for (int n = 0; n < 8; n += 2) EXPECT_EQ(joystickButton(n), n == liveNumber[button] - 1 ? -1 : 0) << n;
    }
}

// The hosts' waits look at the stick only for a game that reads it.
TEST_F(Joystick, TheStickCountsAsAskedOnceTheGameReadsAnAxisOrAButton) {
    joystickSetAxis(0, 10);
    joystickSetButton(0, true);
    EXPECT_FALSE(machine.joystick.asked) << "what a host reports is no read of the game";
    joystickAxis(1);
    EXPECT_TRUE(machine.joystick.asked);
    headlessReset();
    EXPECT_FALSE(machine.joystick.asked);
    joystickButton(5);
    EXPECT_TRUE(machine.joystick.asked);
}

TEST_F(Joystick, NumbersOutOfRangeAreIllegalFunctionCalls) {
    const std::function<void()> calls[] = {
        [] { joystickAxis(4); },
        [] { joystickAxis(-1); },
        [] { joystickButton(8); },
        [] { joystickButton(-1); },
    };
    for (const auto& call : calls) {
        headlessReset();
        scriptKey(" ");
        RunResult run = headlessRun(call);
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(run.starved);
        EXPECT_EQ(screenRowText(1), "Illegal function call");
        EXPECT_EQ(screenRowText(2), "Hit any key to return to system");
    }
}

}  // namespace
