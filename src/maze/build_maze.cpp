#include "maze/build_maze.h"

#include "maze/carve_maze.h"
#include "maze/entrance_exit.h"
#include "maze/route_arrows.h"
#include "maze/world.h"

// The route is marked while both border openings are still closed: through
// an open one its flood would step into the border ring and on beyond the
// wall grids.
void buildMaze() {
    initMazeGrids(world.settings.n, world.settings.m);
    carveMaze();
    chooseEntranceAndExit();
    markRouteToExit();
    openEntranceAndExit();
}
