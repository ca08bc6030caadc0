#include "maze/route_arrows.h"

#include "maze/world.h"

// Needs the border openings still closed (see buildMaze).
void markRouteToExit() {
    MazeGrid& maze = world.maze;
    PathStack& stack = world.pathStack;
    int ex = maze.exitColumn;
    int ey = maze.m;
    maze.cellMark(ex, ey) = 3;  // out of the exit cell is down, through the opening
    stack.stackCount = 0;
    pushPathCell(ex, ey);
    while (stack.stackCount != 0) {
        --stack.stackCount;
        int cx = stack.x[stack.stackCount];
        int cy = stack.y[stack.stackCount];
        for (int d = 0; d < 4; ++d) {
            int nx = cx + directionTable[d].dx;
            int ny = cy + directionTable[d].dy;
            if (wallBetween(cx, cy, d) != wallOpen || maze.cellMark(nx, ny) != -1) continue;
            maze.cellMark(nx, ny) = static_cast<int16_t>(d);
            pushPathCell(nx, ny);
        }
    }
}
