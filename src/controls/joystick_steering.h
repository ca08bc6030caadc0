#pragma once

// Called by calibrateJoystick as its last action.
void startFrameTimer();
// Called by runGame once per frame in joystick mode: never waits.
void joystickControlStep();
