// The calibration and a few frames of joystick steering played over the
// window host's real stick path: an SDL virtual gamepad moved by a second
// thread, as a player's hand would, while the game reads it.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "maze/game_settings.h"
#include "controls/collision.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "maze/maze_grid.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/joystick.h"
#include "sdl_host_fixture.h"
#include "view/view.h"

namespace {

// A sweep that passes every reading on the way, so the game can follow it
// without mistaking a jump for a wrap.
void sweep(VirtualPad& pad, int which, int from, int to) {
    int step = from < to ? 128 : -128;
    for (int v = from; (step > 0) ? v < to : v > to; v += step) {
        pad.axis(which, v);
        SDL_Delay(1);
    }
    pad.axis(which, to);
    SDL_Delay(5);
}

// One straight corridor down column 1, open towards the exit.
void corridorMaze() {
    settings.n = 1;
    settings.m = 6;
    settings.joystick = true;
    initMazeGrids(1, 6);
    for (int y = 1; y < 6; ++y) maze.hWall(1, y) = wallOpen;
    maze.entranceColumn = 1;
    maze.exitColumn = 1;
    maze.hWall(1, 0) = wallOpen;
    maze.hWall(1, 6) = wallOpen;
}

// One frame of the walk as the game plays it.
void walkOneFrame() {
    drawFrame();
    joystickControlStep();
    clampToWalls();
    ASSERT_FALSE(testEntranceAndExit());
}

TEST(SdlSteering, CalibrationThenSteeringThroughTheRealStickPath) {
    startTestHost();
    unplugAllVirtualSticks();
    VirtualPad pad;
    ASSERT_EQ(pad.plugIn(virtualGamepad("steering test gamepad")), "");
    corridorMaze();
    setUpView();

    // The hand: sweep both axes to their ends, come back to rest, press and
    // release B.
    std::atomic<bool> swept{false};
    std::thread hand([&] {
        SDL_Delay(30);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, 0, -32768);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768, 32767);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767, 0);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, 0, -32768);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768, 32767);
        sweep(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767, 0);
        swept = true;
        pad.button(SDL_CONTROLLER_BUTTON_B, true);
        SDL_Delay(30);
        pad.button(SDL_CONTROLLER_BUTTON_B, false);
    });
    calibrateJoystick();
    hand.join();
    ASSERT_TRUE(swept);

    // The whole travel of the stick was measured: 0 .. 255 give -1 .. +1.
    EXPECT_LE(joystickCalibration.minX, 0);
    EXPECT_GE(joystickCalibration.maxX, 255);
    EXPECT_LE(joystickCalibration.minY, 0);
    EXPECT_GE(joystickCalibration.maxY, 255);
    EXPECT_LE(joystickCalibration.maxX, 256);
    EXPECT_GE(joystickCalibration.minX, -1);
    EXPECT_EQ(graphics.activePage, 0);
    EXPECT_EQ(graphics.visiblePage, 0);

    // Stick pushed fully forward: the camera walks down the corridor
    // (+y at heading 90). The stick's centre reads 127, half a count off the
    // middle of 0 .. 255, and the game keeps no dead zone: it may turn and
    // drift a hair, no more.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_Delay(5);
    float startY = camera.y;
    for (int frame = 0; frame < 8; ++frame) walkOneFrame();
    EXPECT_GT(camera.y, startY + 0.01f);
    EXPECT_NEAR(camera.x, 0.425f, 0.01f);
    EXPECT_NEAR(camera.heading, 90.0f, 0.5f);

    // Pushed right instead: the heading turns to the right.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_Delay(5);
    for (int frame = 0; frame < 8; ++frame) walkOneFrame();
    EXPECT_GT(camera.heading, 90.5f);
    EXPECT_TRUE(pad.unplug()) << SDL_GetError();
}

}  // namespace
