#pragma once
#include <string>
// The arrow shown for the route codes 0..3. Code d is the step by which the
// route flood entered a cell, so its arrow points the other way, back toward
// the exit: code page 437 27, 24, 26, 25 are the arrows left, up, right,
// down. A constant, ready before the carving as the map expects.
inline const std::string RouteArrow[4] = {"\x1b", "\x18", "\x1a", "\x19"};
// Called by buildMaze after chooseEntranceAndExit: every cell learns the
// direction by which the flood from the exit entered.
void markRouteToExit();
