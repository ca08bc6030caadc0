#pragma once

struct FrameTimer {
    float baseTime = 0;
    float stamps[4] = {0, 0, 0, 0};
    float stampSum = 0;
    int nextSlot = 0;
    // The time of day restarts at 0 at midnight; readings after it are
    // continued from the day before, so the timer never runs backward.
    float lastReading = 0;  // the previous clock reading, seconds
    float dayOffset = 0;    // 86400 per midnight passed since the start
};
inline FrameTimer frameTimer;
inline float frameTime = 0;

// Called by calibrateJoystick as its last action.
void startFrameTimer();
// Called by runGame once per frame in joystick mode: never waits.
void joystickControlStep();
