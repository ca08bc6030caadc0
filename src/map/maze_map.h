#pragma once
// Called by runGame once the maze is finished: the whole maze as a text map.
void drawMazeMap();
// Called by runGame after the map when the joystick was chosen.
void warmUpJoystick();
// Called by runGame after the map: returns when the player asks to go on.
void waitForKeyOrButton();
