// The calibration and a few frames of joystick steering played over the
// window host's real stick path: an SDL virtual gamepad moved by a second
// thread, as a player's hand would, while the game reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "maze/world.h"
#include "machine/graphics.h"
#include "machine/host.h"
#include "machine/joystick.h"
#include "sdl_host_fixture.h"
#include "view/view.h"

namespace {

// A sweep that passes the readings on the way two (of 0 .. 255) a
// millisecond, so the game, which reads the stick once a frame on the
// calibration screen, can follow it without mistaking a jump for a wrap;
// it rests at the end for a few frames.
void sweep(VirtualPad& pad, int which, int from, int to) {
    int step = from < to ? 512 : -512;
    for (int v = from; (step > 0) ? v < to : v > to; v += step) {
        pad.axis(which, v);
        SDL_Delay(1);
    }
    pad.axis(which, to);
    SDL_Delay(50);
}

// One straight corridor down column 1, open towards the exit.
void corridorMaze() {
    world.settings.n = 1;
    world.settings.m = 6;
    world.settings.joystick = true;
    initMazeGrids(1, 6);
    for (int y = 1; y < 6; ++y) world.maze.hWall(1, y) = wallOpen;
    world.maze.entranceColumn = 1;
    world.maze.exitColumn = 1;
    world.maze.hWall(1, 0) = wallOpen;
    world.maze.hWall(1, 6) = wallOpen;
}

// Both axes to their ends and back to rest, as a hand sweeps them.
void sweepBothAxes(VirtualPad& pad) {
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, -32768);
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768, 32767);
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767, 0);
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, 0, -32768);
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768, 32767);
    sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767, 0);
}

void pressAndReleaseB(VirtualPad& pad) {
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    SDL_Delay(30);
    pad.button(SDL_CONTROLLER_BUTTON_B, false);
}

// The whole travel of the stick was measured: 0 .. 255 give -1 .. +1.
void expectWholeTravelMeasured() {
    EXPECT_LE(controls.joystickCalibration.minX, 0);
    EXPECT_GE(controls.joystickCalibration.maxX, 255);
    EXPECT_LE(controls.joystickCalibration.minY, 0);
    EXPECT_GE(controls.joystickCalibration.maxY, 255);
    EXPECT_LE(controls.joystickCalibration.maxX, 256);
    EXPECT_GE(controls.joystickCalibration.minX, -1);
    EXPECT_LE(controls.joystickCalibration.maxY, 256);
    EXPECT_GE(controls.joystickCalibration.minY, -1);
}

// One frame of the walk as the game plays it.
void walkOneFrame() {
    drawFrame();
    joystickControlStep();
    clampToWalls();
    ASSERT_FALSE(testEntranceAndExit());
}

void walkFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) walkOneFrame();
}

// A calibrated stick in the corridor, looking down it (heading 90).
void calibratedInTheCorridor(VirtualPad& pad) {
    startTestHost();
    unplugAllVirtualSticks();
    ASSERT_EQ(pad.plugIn(virtualGamepad("steering test gamepad")), "");
    corridorMaze();
    setUpView();
    std::thread hand([&] {
        SDL_Delay(30);
        sweepBothAxes(pad);
        pressAndReleaseB(pad);
    });
    calibrateJoystick();
    hand.join();
    expectWholeTravelMeasured();
}

// The hand sweeps both axes to their ends, comes back to rest, presses and
// releases B; then the stick steers.
TEST(SdlSteering, CalibrationThenSteeringThroughTheRealStickPath) {
    VirtualPad pad;
    ASSERT_NO_FATAL_FAILURE(calibratedInTheCorridor(pad));
    EXPECT_EQ(machine.graphics.activePage, 0);
    EXPECT_EQ(machine.graphics.visiblePage, 0);

    // Stick pushed fully forward: the camera walks down the corridor
    // (+y at heading 90). The stick's centre reads 127, half a count off the
    // middle of 0 .. 255, and the game keeps no dead zone: it may turn and
    // drift a hair, no more.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_Delay(5);
    float startY = view.camera.y;
    walkFrames(8);
    EXPECT_GT(view.camera.y, startY + 0.01f);
    EXPECT_NEAR(view.camera.x, 0.425f, 0.01f);
    EXPECT_NEAR(view.camera.heading, 90.0f, 0.5f);

    // Pushed right instead: the heading turns to the right.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_Delay(5);
    walkFrames(8);
    EXPECT_GT(view.camera.heading, 90.5f);
    EXPECT_TRUE(pad.unplug()) << SDL_GetError();
}

// --- a pad pulled out and plugged in again ---

// Pulled out at the right end of a sweep, a new one plugged in at rest:
// the readings the game sees pass every value between, so it mistakes no
// jump for a wrap, and the range measured is still the stick's travel.
TEST(SdlSteering, CalibrationGoesOnWithAPadPluggedInAgain) {
    startTestHost();
    unplugAllVirtualSticks();
    VirtualPad first, second;
    ASSERT_EQ(first.plugIn(virtualGamepad("steering test gamepad")), "");
    corridorMaze();
    setUpView();
    std::atomic<bool> pluggedIn{false};
    std::thread hand([&] {
        SDL_Delay(30);
        sweepBothAxes(first);
        sweep(first, SDL_CONTROLLER_AXIS_LEFTX, 0, 32767);
        SDL_Delay(20);
        first.pullOut();
        SDL_Delay(50);
        pluggedIn = second.attach(virtualGamepad("second test gamepad"));
        SDL_Delay(50);
        sweepBothAxes(second);
        pressAndReleaseB(second);
    });
    calibrateJoystick();
    hand.join();
    ASSERT_TRUE(pluggedIn) << SDL_GetError();
    expectWholeTravelMeasured();
    EXPECT_TRUE(second.pullOut()) << SDL_GetError();
}

// Pulled out while turning: the turn stops. Another pad steers on; a third
// plugged in beside it is ignored until that one goes.
TEST(SdlSteering, SteeringStopsWithThePadAndResumesWithTheNext) {
    VirtualPad first, second, third;
    ASSERT_NO_FATAL_FAILURE(calibratedInTheCorridor(first));
    first.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_Delay(5);
    float heading = view.camera.heading;
    walkFrames(8);
    EXPECT_GT(view.camera.heading, heading + 0.5f) << "turning with the first pad";

    ASSERT_TRUE(first.unplug()) << SDL_GetError();
    walkFrames(4);  // the stick comes to rest
    heading = view.camera.heading;
    walkFrames(8);
    EXPECT_NEAR(view.camera.heading, heading, 0.1f) << "still turning with no pad";

    ASSERT_EQ(second.plugIn(virtualGamepad("second test gamepad")), "");
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_Delay(5);
    float y = view.camera.y;
    walkFrames(8);
    EXPECT_GT(view.camera.y, y + 0.01f) << "walking with the second pad";
    second.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_Delay(5);
    walkFrames(4);

    ASSERT_TRUE(third.attach(virtualGamepad("third test gamepad"))) << SDL_GetError();
    third.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    third.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_Delay(5);
    heading = view.camera.heading;
    y = view.camera.y;
    walkFrames(8);
    EXPECT_NEAR(view.camera.heading, heading, 0.1f) << "the third pad turned while the second was in use";
    EXPECT_NEAR(view.camera.y, y, 0.01f) << "the third pad walked while the second was in use";

    ASSERT_TRUE(second.unplug()) << SDL_GetError();
    walkFrames(8);
    EXPECT_GT(view.camera.heading, heading + 0.5f) << "the third pad steers once the second is gone";
    EXPECT_TRUE(third.pullOut()) << SDL_GetError();
    hostPollEvents();
}

}  // namespace
