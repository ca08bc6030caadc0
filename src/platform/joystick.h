// The analogue joystick: two axes 0..255 and buttons with press latches.
#pragma once

struct JoystickState {
    int axes[4] = {0, 0, 0, 0};
    bool down[4] = {false, false, false, false};     // A1, A2, B1, B2 held now
    bool latched[4] = {false, false, false, false};  // pressed since last read
    // The game has asked for an axis or a button: it is steered with the
    // stick. A game on the keyboard never asks, and none asks before its
    // setup dialogue is over; until then a host's waits may leave the
    // stick alone.
    bool asked = false;
};
inline JoystickState joystick;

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

// Called by the hosts. Button index 0 = A's button 1 ("Knopf A"),
// 1 = A's button 2 ("Knopf B"), 2 and 3 the same of joystick B.
void joystickSetAxis(int axis, int value);
void joystickSetButton(int button, bool down);
// Called by a host when the device goes away: buttons up, axes keep values.
void joystickReleaseAll();
