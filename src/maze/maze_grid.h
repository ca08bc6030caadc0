// The maze grids, the direction table, the shared stack of cell positions
// and the world geometry.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Called by the checked accesses below: stops the program with a message.
[[noreturn]] void gridSubscriptFault(int x, int y);

// A grid of 16-bit values over the index ranges x0..x1, y0..y1, both
// included. Every access is checked: reading outside the ranges is a fault
// of the program, never silently another cell.
struct Grid {
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    std::vector<int16_t> values;

    bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
    int16_t& operator()(int x, int y) { return values[indexOf(x, y)]; }
    int16_t operator()(int x, int y) const { return values[indexOf(x, y)]; }

private:
    // Row after row from (x0, y0). Kept inline: the ray caster reads a wall
    // at every crossing.
    std::size_t indexOf(int x, int y) const {
        if (!contains(x, y)) gridSubscriptFault(x, y);
        return static_cast<std::size_t>((y - y0) * (x1 - x0 + 1) + (x - x0));
    }
};
void resizeGrid(Grid& grid, int x0, int x1, int y0, int y1);

constexpr int16_t wallPresent = -1;
constexpr int16_t wallOpen = 0;

struct MazeGrid {
    int n = 0, m = 0;
    Grid cellMark;           // 0..n+1 x 0..m+1, the outer ring are border pseudo-cells
    Grid hWall;              // 1..n x 0..m, segment below cell (x, y)
    Grid vWall;              // 0..n x 1..m, segment right of cell (x, y)
    int entranceColumn = 1;  // top row
    int exitColumn = 1;      // bottom row
};

struct Direction {
    int dx, dy;
};
// 0 = +x, 1 = +y, 2 = -x, 3 = -y, always scanned in this order: each entry
// is the one before it turned a quarter turn to the right on the map, where
// y grows downward.
inline constexpr Direction directionTable[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The stack of the carving and of the floods. Room for n x m entries, every
// cell once: no pass puts a cell on the stack twice, and the carving of a
// large maze that runs mostly straight needs more than the 601 that smaller
// mazes ever use.
struct PathStack {
    std::vector<int16_t> x, y;
    int stackCount = 0;
};

// The world geometry: cell pitch 1, floors 0.85 wide, wall strips 0.15.
constexpr float cellInterior = 0.85f;
constexpr float wallThickness = 0.15f;

// Called by buildMaze first: every segment present, every interior cell
// free, the border ring -1, the stack empty with room for every cell.
void initMazeGrids(int n, int m);

// Called by the carving and the floods: puts (x, y) on top of the stack;
// a push beyond n x m entries is a fault of the program.
void pushPathCell(int x, int y);
