// The four answers of the setup dialogue, written once by it, read by the
// maze, the map, the controls and the program flow. The record sits here,
// with the lowest of its readers, so that none of them reaches up to the
// dialogue for it; the one copy is world.settings.
#pragma once
#include <cstdint>

struct GameSettings {
    int16_t n = 1;          // maze width in cells, 1..39
    int16_t m = 1;          // maze height in cells, 1..24
    float p = 0;            // straight-ahead probability of the carving, 0..1
    bool joystick = false;  // the player answered J or j
};
