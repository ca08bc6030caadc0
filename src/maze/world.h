// Everything the maze layer holds between two calls, in one record: the
// answers of the dialogue, the grids, the shared stack and the scratch of
// the entrance's choice. A program starts with worldReset's copy of it, and
// gameReset brings that first moment back for a new game.
#pragma once
#include <cstdint>

#include "maze/entrance_exit.h"
#include "maze/game_settings.h"
#include "maze/maze_grid.h"

struct World {
    GameSettings settings;
    MazeGrid maze;
    PathStack pathStack;
    VisitOrder visitOrder;
};
inline World world;

// Called by gameReset, and by the tests that start a program of their own.
void worldReset();

// Called by the carving and the floods: the wall segment between cell
// (x, y) and its neighbour in direction d (0..3).
inline int16_t& wallBetween(int x, int y, int d) {
    if (d == 0) return world.maze.vWall(x, y);
    if (d == 1) return world.maze.hWall(x, y);
    if (d == 2) return world.maze.vWall(x - 1, y);
    return world.maze.hWall(x, y - 1);
}
