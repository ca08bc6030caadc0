// Small hand-made mazes and single frames of the keyboard walk, shared by
// the keyboard, collision and long-move tests.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "controls/keyboard_controls.h"
#include "maze/world.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "machine/keyboard.h"
#include "view/view.h"
#include "view/view_fixture.h"

namespace walk {

inline const std::string up = extendedKey(scan::up);
inline const std::string down = extendedKey(scan::down);
inline const std::string left = extendedKey(scan::left);
inline const std::string right = extendedKey(scan::right);
inline const std::string ctrlLeft = extendedKey(scan::ctrlLeft);
inline const std::string ctrlRight = extendedKey(scan::ctrlRight);
inline const std::string pageUp = extendedKey(scan::pageUp);
inline const std::string pageDown = extendedKey(scan::pageDown);
inline const std::string esc = "\x1b";

// A fresh program with n x m cells, every segment present; then the two
// border openings and the view set up as at the start of the walk (camera
// on the entrance cell).
inline void buildClosedMaze(int n, int m, int entranceColumn, int exitColumn) {
    headlessReset();
    worldReset();
    viewReset();
    controlsReset();
    world.settings.n = static_cast<int16_t>(n);
    world.settings.m = static_cast<int16_t>(m);
    world.settings.joystick = false;
    initMazeGrids(n, m);
    world.maze.entranceColumn = entranceColumn;
    world.maze.exitColumn = exitColumn;
    world.maze.hWall(entranceColumn, 0) = wallOpen;
    world.maze.hWall(exitColumn, m) = wallOpen;
    setUpView();
}

inline void openRight(int x, int y) { world.maze.vWall(x, y) = wallOpen; }  // (x, y) | (x+1, y)
inline void openBelow(int x, int y) { world.maze.hWall(x, y) = wallOpen; }  // (x, y) / (x, y+1)

inline void place(float x, float y, float heading) { viewtest::placeCamera(x, y, heading); }

// One frame of the walk without its picture: the cell located as at the
// frame start, one key, the clamp and the end test. True when the walk ends.
inline bool frame(const std::string& key) {
    locateCamera();
    pushKey(key);
    RunResult run = headlessRun([] { keyboardControlStep(); });
    EXPECT_FALSE(run.starved);
    clampToWalls();
    return testEntranceAndExit();
}

// The same frame with its picture drawn first, as the game runs it (the
// frame start has located the camera already; locating again changes
// nothing).
inline bool drawnFrame(const std::string& key) {
    drawFrame();
    return frame(key);
}

inline void frames(const std::string& key, int count) {
    for (int i = 0; i < count; ++i) frame(key);
}

}  // namespace walk
