#pragma once
#include <cstdint>

struct JoystickCalibration {
    int16_t refX = 0, refY = 0;
    int16_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    float scaleX = 0, scaleY = 0;
    float offsetX = 0, offsetY = 0;
};
inline JoystickCalibration joystickCalibration;

// The wide count whose low eight bits equal reading and which lies in
// (reference - 128, reference + 128], in 16-bit arithmetic.
int16_t unwrapAxis(int reading, int16_t reference);

// Called by runGame after setUpView when the joystick was chosen: the
// calibration screen on page 0; ends with startFrameTimer.
void calibrateJoystick();
