// The wait after the map: a key, or joystick button A once released; with
// the keyboard chosen the joystick is left alone.
#include <gtest/gtest.h>

#include "maze/world.h"
#include "map/maze_map.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"

namespace {

void startWait(bool joystickChosen) {
    headlessReset();
    worldReset();
    world.settings.joystick = joystickChosen;
}

TEST(MapWait, KeyAlreadyWaitingEndsTheWaitAtOnce) {
    for (bool chosen : {false, true}) {
        startWait(chosen);
        pushKey("x");
        int waits = 0;
        headless.onWait = [&] { ++waits; };
        RunResult result = headlessRun([] { waitForKeyOrButton(); });
        EXPECT_FALSE(result.starved) << chosen;
        EXPECT_EQ(waits, 0) << chosen;
        EXPECT_EQ(keysWaiting(), 0) << chosen;
    }
}

TEST(MapWait, KeyboardWaitsUntilAKeyComes) {
    startWait(false);
    int waits = 0;
    headless.onWait = [&] {
        if (++waits == 3) pushKey(extendedKey(scan::up));
    };
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(keysWaiting(), 0);
}

// Button A pressed and held: a press latched before the wait would be
// reported by the first read, so the latch must still be set afterwards.
TEST(MapWait, KeyboardChosenLeavesTheJoystickAlone) {
    startWait(false);
    joystickSetButton(0, true);
    scriptKey(" ");
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_TRUE(machine.joystick.latched[0]);
    EXPECT_TRUE(machine.joystick.down[0]);
}

// Waits counted: A goes down at wait 2 and comes up at wait 5; the wait
// ends only after the release.
TEST(MapWait, ButtonAEndsTheWaitOnceReleased) {
    startWait(true);
    int waits = 0;
    headless.onWait = [&] {
        ++waits;
        if (waits == 2) joystickSetButton(0, true);
        if (waits == 5) joystickSetButton(0, false);
    };
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 5);
    EXPECT_FALSE(machine.joystick.latched[0]);
}

// A press shorter than any wait is still seen through the latch.
TEST(MapWait, ShortPressOfButtonAEndsTheWait) {
    startWait(true);
    int waits = 0;
    headless.onWait = [&] {
        if (++waits == 2) {
            joystickSetButton(0, true);
            joystickSetButton(0, false);
        }
    };
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 2);
}

TEST(MapWait, KeyWhileAIsHeldGoesOnOnlyAfterRelease) {
    startWait(true);
    joystickSetButton(0, true);
    machine.joystick.latched[0] = false;  // held since before the map, already reported
    pushKey("a");
    int waits = 0;
    headless.onWait = [&] {
        if (++waits == 4) joystickSetButton(0, false);
    };
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 4);
    EXPECT_EQ(keysWaiting(), 0);
}

// Button B and the other joystick's buttons do not end the wait.
TEST(MapWait, OnlyButtonACounts) {
    startWait(true);
    int waits = 0;
    headless.onWait = [&] {
        ++waits;
        if (waits == 1) {
            joystickSetButton(1, true);  // A's button 2
            joystickSetButton(2, true);  // B's button 1
        }
        if (waits == 3) pushKey("q");
    };
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 3);
}

// Presses from before the warm-up are forgotten; what is held stays held.
TEST(MapWait, WarmUpClearsEveryLatch) {
    startWait(true);
    for (int b = 0; b < 4; ++b) joystickSetButton(b, true);
    joystickSetButton(0, false);
    headlessRun([] { warmUpJoystick(); });
    for (int b = 0; b < 4; ++b) EXPECT_FALSE(machine.joystick.latched[b]) << b;
    EXPECT_FALSE(machine.joystick.down[0]);
    EXPECT_TRUE(machine.joystick.down[1]);
    int waits = 0;
    headless.onWait = [&] {
        if (++waits == 3) pushKey("k");
    };
    joystickSetButton(1, false);
    joystickSetButton(2, false);
    joystickSetButton(3, false);
    RunResult result = headlessRun([] { waitForKeyOrButton(); });
    EXPECT_FALSE(result.starved);
    EXPECT_EQ(waits, 3);
}

}  // namespace
