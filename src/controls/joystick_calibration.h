#pragma once
#include <cstdint>

#include "controls/controls_state.h"

// The stick's deflection in calibrated axes: -1 .. +1 over the measured
// range, beyond it unlimited.
struct Deflection {
    float x, y;
};
// Called by the calibration's cursor and by the steering: the deflection of
// the unwrapped counts x, y under the current calibration.
inline Deflection deflectionOf(int16_t x, int16_t y) {
    const JoystickCalibration& c = controls.joystickCalibration;
    return {static_cast<float>(x) * c.scaleX - c.offsetX, static_cast<float>(y) * c.scaleY - c.offsetY};
}

// The wide count whose low eight bits equal reading and which lies in
// (reference - 128, reference + 128], in 16-bit arithmetic.
int16_t unwrapAxis(int reading, int16_t reference);

// Called by runGame after setUpView when the joystick was chosen: the
// calibration screen on page 0; ends with startFrameTimer.
void calibrateJoystick();
