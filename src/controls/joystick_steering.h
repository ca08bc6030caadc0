#pragma once

struct FrameTimer {
    float baseTime = 0;
    float stamps[4] = {0, 0, 0, 0};
    float stampSum = 0;
    int nextSlot = 0;
};
inline FrameTimer frameTimer;
inline float frameTime = 0;

// Called by calibrateJoystick as its last action.
void startFrameTimer();
// Called by runGame once per frame in joystick mode: never waits.
void joystickControlStep();
