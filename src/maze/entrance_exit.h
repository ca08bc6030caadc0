#pragma once
#include <cstdint>
#include <vector>

// The cells of the maze in the order of one flood, for the path lengths of
// the choice below. It lives in world.visitOrder, so that a reset clears it
// with the rest of the maze.
struct VisitOrder {
    std::vector<int16_t> visitOf;                  // per cell: its place in the order
    std::vector<std::vector<int16_t>> shallowest;  // [k][t]: least depth of places t .. t + 2^k - 1
};

// Called by buildMaze after carveMaze: the longest top-row/bottom-row pair,
// ties broken at random with the same random sequence.
void chooseEntranceAndExit();
// Called by buildMaze last: opens the two border segments.
void openEntranceAndExit();
