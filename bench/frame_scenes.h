// The scenes of the frame benchmarks, native and in the browser: a few
// camera positions from the shortest view to the longest rays.
#pragma once
#include <cstdint>

#include "maze/world.h"
#include "view/view.h"
#include "view/view_fixture.h"

namespace framescene {

using viewtest::closedMaze;
using viewtest::placeCamera;

// The start cell of a closed maze: a wall 0.425 ahead.
inline void shortViewAgainstAWall() {
    closedMaze(39, 24);
    world.maze.entranceColumn = 20;
    setUpView();
}

// Down row 12 of the largest maze, 39 cells long.
inline void longCorridor() {
    closedMaze(39, 24);
    for (int c = 1; c < 39; ++c) world.maze.vWall(c, 12) = wallOpen;
    setUpView();
    placeCamera(0.425f, 11.425f, 5.0f);
}

// Back out through the entrance, the open plain beyond.
inline void outThroughTheEntrance() {
    closedMaze(39, 24);
    world.maze.entranceColumn = 20;
    world.maze.hWall(20, 0) = wallOpen;
    for (int r = 1; r < 24; ++r) world.maze.hWall(20, r) = wallOpen;
    setUpView();
    placeCamera(19.425f, 0.6f, 260.0f);
}

// Every interior wall open: the longest rays, the most crossings.
inline void openHall() {
    closedMaze(39, 24);
    for (int16_t& v : world.maze.hWall.values) v = wallOpen;
    for (int16_t& v : world.maze.vWall.values) v = wallOpen;
    for (int x = 1; x <= 39; ++x) world.maze.hWall(x, 0) = world.maze.hWall(x, 24) = wallPresent;
    for (int y = 1; y <= 24; ++y) world.maze.vWall(0, y) = world.maze.vWall(39, y) = wallPresent;
    setUpView();
    placeCamera(0.425f, 0.425f, 30.0f);
}

}  // namespace framescene
