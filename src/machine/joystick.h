// The analogue joystick: two axes 0..255 and buttons with press latches.
#pragma once

#include "machine/machine_state.h"

// Called by the map, calibration and steering. n = 0..3: A x, A y, B x, B y.
int joystickAxis(int n);
// n = 0..7; odd: held now; even: the press latch, read and cleared in one
// step. Buttons: 0/1 A's button 1, 2/3 B's button 1, 4/5 A's button 2,
// 6/7 B's button 2. Returns -1 (true) or 0.
int joystickButton(int n);

// The joystickButton numbers of joystick A's buttons that the game asks:
// A ("Knopf A") pressed since the last ask and held now, the same for B.
namespace stickQuery {
constexpr int aPressed = 0, aHeld = 1, bPressed = 4, bHeld = 5;
}
