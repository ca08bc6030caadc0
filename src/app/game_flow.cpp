#include "app/game_flow.h"

#include "app/game_settings.h"
#include "controls/collision.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "map/maze_map.h"
#include "maze/carve_maze.h"
#include "maze/entrance_exit.h"
#include "maze/maze_grid.h"
#include "maze/route_arrows.h"
#include "view/view.h"

namespace {

// The route is marked while both border openings are still closed, so its
// flood never steps into the border ring.
void buildMaze() {
    initMazeGrids(settings.n, settings.m);
    carveMaze();
    chooseEntranceAndExit();
    markRouteToExit();
    openEntranceAndExit();
}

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

int runGame() {
    runSetupDialogue();
    buildMaze();
    showMap();
    walk();
    return 0;
}
