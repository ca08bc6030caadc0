#include "app/game_flow.h"

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "map/maze_map.h"
#include "maze/build_maze.h"
#include "maze/world.h"
#include "view/view.h"

namespace {

void showMap() {
    drawMazeMap();
    if (world.settings.joystick) warmUpJoystick();
    waitForKeyOrButton();
}

void walk() {
    setUpView();
    if (world.settings.joystick) calibrateJoystick();
    for (;;) {
        drawFrame();
        if (world.settings.joystick)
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
    worldReset();
    viewReset();
    controlsReset();
}

int runGame() {
    runSetupDialogue();
    buildMaze();
    showMap();
    walk();
    return 0;
}
