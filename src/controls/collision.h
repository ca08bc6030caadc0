#pragma once
// Called by runGame after the control step: keeps 0.15 clearance from walls
// and junction posts of the frame-start cell.
void clampToWalls();
// Called by runGame after clampToWalls: the entrance rule; true when the walk
// ends (Esc or out through the exit).
bool testEntranceAndExit();
// Called once when the walk ends: the 80 x 25 text screen, congratulation
// when the exit was reached.
void endWalk();
// Called by the control steps for every move of the camera, before
// clampToWalls: adds a move shorter than a floor (0.85) as it is; a longer
// one goes in short pieces, each held by the walls of the cell it starts in.
void moveCamera(float dx, float dy);
// Called by the keyboard step: the step length cut to the size of the maze,
// so that an overflowing step size still walks in its direction; steps
// shorter than that come back unchanged.
float boundedStep(float stepSize);
