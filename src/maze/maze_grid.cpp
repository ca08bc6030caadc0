#include "maze/maze_grid.h"

#include <cstdio>
#include <cstdlib>

#include "maze/world.h"

// --- checked grid access ---

namespace {

// Kept as a hard stop: a subscript outside a grid means the game itself
// went wrong, and going on would read another cell's value.
[[noreturn]] void subscriptOutOfRange(const char* what, int x, int y) {
    std::fprintf(stderr, "Subscript out of range: %s (%d, %d)\n", what, x, y);
    std::abort();
}

}  // namespace

void gridSubscriptFault(int x, int y) { subscriptOutOfRange("grid", x, y); }

void resizeGrid(Grid& grid, int x0, int x1, int y0, int y1) {
    grid.x0 = x0;
    grid.x1 = x1;
    grid.y0 = y0;
    grid.y1 = y1;
    grid.values.assign(static_cast<size_t>((x1 - x0 + 1) * (y1 - y0 + 1)), 0);
}

// --- the shared stack ---

void pushPathCell(int x, int y) {
    PathStack& stack = world.pathStack;
    int top = stack.stackCount;
    if (top < 0 || top >= static_cast<int>(stack.x.size())) subscriptOutOfRange("path stack", top, 0);
    stack.x[top] = static_cast<int16_t>(x);
    stack.y[top] = static_cast<int16_t>(y);
    stack.stackCount = top + 1;
}

// --- set-up ---

namespace {

void fillGrids(MazeGrid& maze, int n, int m) {
    for (int x = 0; x <= n + 1; ++x) {
        maze.cellMark(x, 0) = -1;
        maze.cellMark(x, m + 1) = -1;
    }
    for (int y = 1; y <= m; ++y) {
        maze.cellMark(0, y) = -1;
        for (int x = 1; x <= n; ++x) maze.cellMark(x, y) = 0;
        maze.cellMark(n + 1, y) = -1;
        for (int x = 0; x <= n; ++x) maze.vWall(x, y) = wallPresent;
    }
    for (int y = 0; y <= m; ++y)
        for (int x = 1; x <= n; ++x) maze.hWall(x, y) = wallPresent;
}

}  // namespace

void initMazeGrids(int n, int m) {
    MazeGrid& maze = world.maze;
    maze.n = n;
    maze.m = m;
    maze.entranceColumn = 1;
    maze.exitColumn = 1;
    resizeGrid(maze.cellMark, 0, n + 1, 0, m + 1);
    resizeGrid(maze.hWall, 1, n, 0, m);
    resizeGrid(maze.vWall, 0, n, 1, m);
    fillGrids(maze, n, m);
    PathStack& stack = world.pathStack;
    stack.x.assign(n * m, 0);
    stack.y.assign(n * m, 0);
    stack.stackCount = 0;
}
