#pragma once
// Called by runGame once per frame in keyboard mode: waits for one key and
// applies it to the camera.
void keyboardControlStep();
// Centre of the nearest cell floor, heading squared to a multiple of 90.
void snapToGrid();
