#pragma once
#include <string>
// The arrow shown for the route codes 0..3 (bytes 27, 24, 26, 25).
inline std::string RouteArrow[4];
// Called by initMazeGrids.
void buildRouteArrows();
// Called by buildMaze after chooseEntranceAndExit: every cell learns the
// direction by which the flood from the exit entered.
void markRouteToExit();
