#include "maze/build_maze.h"

#include "maze/game_settings.h"
#include "maze/carve_maze.h"
#include "maze/entrance_exit.h"
#include "maze/maze_grid.h"
#include "maze/route_arrows.h"

// The route is marked while both border openings are still closed: through
// an open one its flood would step into the border ring and on beyond the
// wall grids.
void buildMaze() {
    initMazeGrids(settings.n, settings.m);
    carveMaze();
    chooseEntranceAndExit();
    markRouteToExit();
    openEntranceAndExit();
}
