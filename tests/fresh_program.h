// What the tests that run whole games share: every module's state as a
// program finds it at its start.
#pragma once

#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "host/headless/headless_host.h"
#include "maze/game_settings.h"
#include "maze/maze_grid.h"
#include "view/view.h"

// One process runs many games here, and none may see what the last one
// left behind (a message still pending after an Esc at the entrance, say).
inline void freshProgram() {
    headlessReset();
    settings = GameSettings{};
    maze = MazeGrid{};
    pathStack = PathStack{};
    camera = Camera{};
    cameraCell = CameraCell{};
    viewConstants = ViewConstants{};
    frameState = FrameState{};
    lastKey.clear();
    joystickCalibration = JoystickCalibration{};
    frameTimer = FrameTimer{};
    frameTime = 0;
}
