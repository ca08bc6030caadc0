#include "maze/entrance_exit.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "maze/world.h"
#include "machine/clock_random.h"

// --- path lengths between cells of the tree ---
//
// The maze is a tree, so the path between cells a and b has the length
// depth(a) + depth(b) - 2 depth(c), c being their nearest common ancestor,
// with the depths of one flood from any cell: the very lengths that a flood
// from every bottom cell would find, for a small part of the work. The
// flood's stack visits the cells in depth-first order (each cell is pushed
// by its parent only), and in that order c lies just above the shallowest
// cell after a up to b.

namespace {

// Row after row from 0, so that every cell has one place in the arrays of
// the order.
int cellNumber(int x, int y) { return (y - 1) * world.maze.n + (x - 1); }

// Level 0 of shallowest is the depth at each single place.
int depthOf(int cell) {
    const VisitOrder& order = world.visitOrder;
    return order.shallowest[0][order.visitOf[cell]];
}

// cellMark holds the depth of each cell reached, -1 before.
void floodFrom(int rx, int ry) {
    MazeGrid& maze = world.maze;
    PathStack& pathStack = world.pathStack;
    VisitOrder& order = world.visitOrder;
    maze.cellMark(rx, ry) = 0;
    pathStack.stackCount = 0;
    pushPathCell(rx, ry);
    int visits = 0;
    while (pathStack.stackCount != 0) {
        --pathStack.stackCount;
        int cx = pathStack.x[pathStack.stackCount];
        int cy = pathStack.y[pathStack.stackCount];
        int depth = maze.cellMark(cx, cy);
        order.visitOf[cellNumber(cx, cy)] = static_cast<int16_t>(visits);
        order.shallowest[0][visits++] = static_cast<int16_t>(depth);
        for (int d = 0; d < 4; ++d) {
            int nx = cx + directionTable[d].dx;
            int ny = cy + directionTable[d].dy;
            if (wallBetween(cx, cy, d) != wallOpen || maze.cellMark(nx, ny) != -1) continue;
            maze.cellMark(nx, ny) = static_cast<int16_t>(depth + 1);
            pushPathCell(nx, ny);
        }
    }
}

void orderCells() {
    MazeGrid& maze = world.maze;
    VisitOrder& order = world.visitOrder;
    int cells = maze.n * maze.m;
    order.visitOf.assign(cells, 0);
    order.shallowest.resize(static_cast<std::size_t>(std::bit_width(static_cast<unsigned>(cells))));
    for (std::vector<int16_t>& level : order.shallowest) level.assign(cells, 0);
    floodFrom(1, maze.m);
    for (std::size_t k = 1; k < order.shallowest.size(); ++k) {
        int half = 1 << (k - 1);
        for (int t = 0; t + 2 * half <= cells; ++t)
            order.shallowest[k][t] = std::min(order.shallowest[k - 1][t], order.shallowest[k - 1][t + half]);
    }
    for (int y = 1; y <= maze.m; ++y)
        for (int x = 1; x <= maze.n; ++x) maze.cellMark(x, y) = -1;
}

int pathLength(int a, int b) {
    if (a == b) return 0;
    const VisitOrder& order = world.visitOrder;
    int first = std::min(order.visitOf[a], order.visitOf[b]) + 1;
    int last = std::max(order.visitOf[a], order.visitOf[b]);
    int k = std::bit_width(static_cast<unsigned>(last - first + 1)) - 1;
    int below = std::min(order.shallowest[k][first], order.shallowest[k][last - (1 << k) + 1]);
    return depthOf(a) + depthOf(b) - 2 * (below - 1);
}

}  // namespace

// --- the choice ---

// Over all n x n pairs (bottom cell i, top cell j), in order of i and then
// j, the t-th pair of the greatest length so far takes the choice with
// chance 1/t, so each longest pair is equally likely. A pair shorter than
// the best draws nothing.
void chooseEntranceAndExit() {
    MazeGrid& maze = world.maze;
    orderCells();
    int best = -1;
    int ties = 0;
    for (int i = 1; i <= maze.n; ++i)
        for (int j = 1; j <= maze.n; ++j) {
            int length = pathLength(cellNumber(i, maze.m), cellNumber(j, 1));
            if (length > best) {
                best = length;
                ties = 0;
            }
            if (length != best) continue;
            ++ties;
            if (static_cast<double>(ties) * static_cast<double>(randomUnit()) < 1.0) {
                maze.exitColumn = i;
                maze.entranceColumn = j;
            }
        }
}

void openEntranceAndExit() {
    MazeGrid& maze = world.maze;
    maze.hWall(maze.entranceColumn, 0) = wallOpen;
    maze.hWall(maze.exitColumn, maze.m) = wallOpen;
}
