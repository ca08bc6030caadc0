// Everything the controls hold between two frames, in one record: the
// stick's calibration, the frame timer of the joystick steering and the key
// of the latest frame. A program starts with controlsReset's copy of it,
// and gameReset brings that first moment back for a new game.
#pragma once
#include <cstdint>
#include <string>

struct JoystickCalibration {
    int16_t refX = 0, refY = 0;
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    float scaleX = 0, scaleY = 0;
    float offsetX = 0, offsetY = 0;
};

struct FrameTimer {
    float baseTime = 0;
    float stamps[4] = {0, 0, 0, 0};
    float stampSum = 0;
    int nextSlot = 0;
    // The time of day restarts at 0 at midnight, and the host's clock may be
    // set back; readings after either are continued from the ones before,
    // so the timer never runs backward.
    float lastReading = 0;  // the previous clock reading, seconds
    float dayOffset = 0;    // 86400 per midnight passed since the start, and the time set back
};

struct Controls {
    JoystickCalibration joystickCalibration;
    FrameTimer frameTimer;
    float frameTime = 0;  // seconds, the weighted mean of the last four frames
    // The key read in the latest frame (both control modes); tested for Esc.
    std::string lastKey;
};
inline Controls controls;

// Called by gameReset, and by the tests that start a program of their own.
void controlsReset();
