#include "app/game_flow.h"

#include "maze/game_settings.h"
#include "controls/collision.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "map/maze_map.h"
#include "maze/build_maze.h"
#include "maze/maze_grid.h"
#include "view/view.h"

namespace {

void showMap() {
    drawMazeMap();
    if (settings.joystick) warmUpJoystick();
    waitForKeyOrButton();
}

void walk() {
    setUpView();
    if (settings.joystick) calibrateJoystick();
    for (;;) {
        drawFrame();
        if (settings.joystick)
            joystickControlStep();
        else
            keyboardControlStep();
        clampToWalls();
        if (testEntranceAndExit()) break;
    }
    endWalk();
}

}  // namespace

void gameReset() {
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

int runGame() {
    runSetupDialogue();
    buildMaze();
    showMap();
    walk();
    return 0;
}
