#pragma once
// Called by runGame after initMazeGrids: reseeds the random sequence from the
// clock and carves a perfect maze, going straight on with probability p.
void carveMaze();
