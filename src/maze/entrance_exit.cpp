#include "maze/entrance_exit.h"

#include "maze/maze_grid.h"
#include "platform/clock_random.h"

namespace {

// Every cell learns its number of steps from (sx, sy); the maze is a tree,
// so the order of the visits changes no value.
void floodDistancesFrom(int sx, int sy) {
    maze.cellMark(sx, sy) = 0;
    pathStack.stackCount = 0;
    pushPathCell(sx, sy);
    while (pathStack.stackCount != 0) {
        --pathStack.stackCount;
        int cx = pathStack.x[pathStack.stackCount];
        int cy = pathStack.y[pathStack.stackCount];
        for (int d = 0; d < 4; ++d) {
            int nx = cx + directionTable[d].dx;
            int ny = cy + directionTable[d].dy;
            if (wallBetween(cx, cy, d) != wallOpen || maze.cellMark(nx, ny) != -1) continue;
            maze.cellMark(nx, ny) = static_cast<int16_t>(maze.cellMark(cx, cy) + 1);
            pushPathCell(nx, ny);
        }
    }
}

void resetColumn(int x) {
    for (int y = 1; y <= maze.m; ++y) maze.cellMark(x, y) = -1;
}

}  // namespace

// Over all n x n pairs, the t-th pair of the greatest length so far takes
// the choice with chance 1/t, so each longest pair is equally likely.
void chooseEntranceAndExit() {
    int best = -1;
    int ties = 0;
    for (int i = 1; i <= maze.n; ++i) {
        floodDistancesFrom(i, maze.m);
        for (int j = 1; j <= maze.n; ++j) {
            int length = maze.cellMark(j, 1);
            if (length > best) {
                best = length;
                ties = 0;
            }
            if (length == best) {
                ++ties;
                if (static_cast<double>(ties) * static_cast<double>(randomUnit()) < 1.0) {
                    maze.exitColumn = i;
                    maze.entranceColumn = j;
                }
            }
            resetColumn(j);
        }
    }
}

void openEntranceAndExit() {
    maze.hWall(maze.entranceColumn, 0) = wallOpen;
    maze.hWall(maze.exitColumn, maze.m) = wallOpen;
}
