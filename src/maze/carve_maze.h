#pragma once
// Called by buildMaze after initMazeGrids: reseeds the random sequence from
// the clock and carves a perfect maze, going straight on with probability p.
void carveMaze();
