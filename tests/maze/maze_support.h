// Shared by the maze and map tests: building mazes on the scripted host and
// reading them back with the test's own idea of cells and walls.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <queue>
#include <vector>

#include "maze/build_maze.h"
#include "maze/carve_maze.h"
#include "maze/entrance_exit.h"
#include "maze/route_arrows.h"
#include "maze/world.h"
#include "host/headless/headless_host.h"

namespace mazetest {

// A fresh program with the clock at `clock` and the answers n, m and p.
inline void startProgram(double clock, int n, int m, float p) {
    headlessReset();
    worldReset();
    headlessSetClock(clock);
    world.settings.n = static_cast<int16_t>(n);
    world.settings.m = static_cast<int16_t>(m);
    world.settings.p = p;
}

// As startProgram, with the grids of the n x m maze.
inline void startMaze(double clock, int n, int m, float p) {
    startProgram(clock, n, m, p);
    initMazeGrids(n, m);
}

// As startProgram, with the whole maze built as the game builds it.
inline void buildMaze(double clock, int n, int m, float p) {
    startProgram(clock, n, m, p);
    ::buildMaze();
}

// The generator written out once more, for counting draws.
inline uint32_t lcgAfter(uint32_t x, int draws) {
    for (int i = 0; i < draws; ++i) x = (x * 16598013u + 12820163u) & 0xFFFFFFu;
    return x;
}

// Steps on the map: right, down, left, up.
constexpr int stepX[4] = {1, 0, -1, 0};
constexpr int stepY[4] = {0, 1, 0, -1};

// Whether the way from cell (x, y) one step in direction d is open, read
// straight from the wall grids; steps off the maze count as closed.
inline bool openTowards(int x, int y, int d) {
    const MazeGrid& maze = world.maze;
    int nx = x + stepX[d], ny = y + stepY[d];
    if (nx < 1 || nx > maze.n || ny < 1 || ny > maze.m) return false;
    switch (d) {
    case 0: return maze.vWall(x, y) == 0;
    case 1: return maze.hWall(x, y) == 0;
    case 2: return maze.vWall(nx, y) == 0;
    default: return maze.hWall(x, ny) == 0;
    }
}

// Path lengths from (sx, sy) to every cell, -1 where unreached.
inline std::vector<std::vector<int>> distancesFrom(int sx, int sy) {
    const MazeGrid& maze = world.maze;
    std::vector<std::vector<int>> dist(maze.n + 2, std::vector<int>(maze.m + 2, -1));
    std::queue<std::pair<int, int>> todo;
    dist[sx][sy] = 0;
    todo.push({sx, sy});
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        for (int d = 0; d < 4; ++d) {
            if (!openTowards(x, y, d)) continue;
            int nx = x + stepX[d], ny = y + stepY[d];
            if (dist[nx][ny] >= 0) continue;
            dist[nx][ny] = dist[x][y] + 1;
            todo.push({nx, ny});
        }
    }
    return dist;
}

inline int openInteriorSegments() {
    const MazeGrid& maze = world.maze;
    int open = 0;
    for (int y = 1; y < maze.m; ++y)
        for (int x = 1; x <= maze.n; ++x) open += maze.hWall(x, y) == 0;
    for (int y = 1; y <= maze.m; ++y)
        for (int x = 1; x < maze.n; ++x) open += maze.vWall(x, y) == 0;
    return open;
}

// Border segments that are open: (column, row) of hWall for the top and
// bottom rows, and the left/right columns counted apart.
struct BorderOpenings {
    std::vector<int> top, bottom;
    int sides = 0;
};
inline BorderOpenings borderOpenings() {
    const MazeGrid& maze = world.maze;
    BorderOpenings b;
    for (int x = 1; x <= maze.n; ++x) {
        if (maze.hWall(x, 0) != -1) b.top.push_back(x);
        if (maze.hWall(x, maze.m) != -1) b.bottom.push_back(x);
    }
    for (int y = 1; y <= maze.m; ++y) b.sides += (maze.vWall(0, y) != -1) + (maze.vWall(maze.n, y) != -1);
    return b;
}

// Sizes and straight-ahead probabilities the property tests run over.
struct SizeCase {
    int n, m;
};
inline const std::vector<SizeCase>& propertySizes() {
    static const std::vector<SizeCase> sizes = {{1, 1}, {1, 7},  {9, 1},   {2, 2},   {3, 2},
                                                {5, 8}, {12, 7}, {19, 12}, {20, 13}, {39, 24}};
    return sizes;
}
constexpr float propertyProbabilities[] = {0.0f, 0.3f, 0.7f, 1.0f};
// Times of day spread over the whole day, hundredths included.
inline double propertyClock(int i) { return 0.37 + i * 2917.23; }
constexpr int propertyClockCount = 29;

// How far forEveryMaze takes each maze before its check: only carved, or
// built whole with its entrance, exit and route.
enum class MazeStage { carved, built };

// Takes the maze of every size, probability and clock value above to stage
// and runs check on it, under a trace that names the case; stops at the
// first case that fails, so one fault does not bury the output.
template <class Check>
void forEveryMaze(MazeStage stage, Check check) {
    for (const SizeCase& size : propertySizes())
        for (float p : propertyProbabilities)
            for (int i = 0; i < propertyClockCount; ++i) {
                SCOPED_TRACE(testing::Message()
                             << size.n << " x " << size.m << " p " << p << " clock " << propertyClock(i));
                if (stage == MazeStage::built) {
                    buildMaze(propertyClock(i), size.n, size.m, p);
                } else {
                    startMaze(propertyClock(i), size.n, size.m, p);
                    carveMaze();
                }
                check();
                if (testing::Test::HasFailure()) return;
            }
}

}  // namespace mazetest
