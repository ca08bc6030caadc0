#include "machine/joystick.h"

#include "machine/machine.h"

#include "machine/outside.h"
#include "machine/machine_error.h"

int joystickAxis(int n) {
    if (n < 0 || n > 3) illegalFunctionCall();
    machine.joystick.asked = true;
    pollHost();
    int reading = machine.joystick.axes[n];
    if (tapReplays(InputKind::Axis, n, reading)) return reading;
    tapRecords(InputKind::Axis, n, reading);
    return reading;
}

namespace {
int buttonAnswer(int n) {
    // 0/1 joystick A button 1, 2/3 joystick B button 1, 4/5 A button 2,
    // 6/7 B button 2; our button index is A1, A2, B1, B2.
    static const int buttonOf[4] = {0, 2, 1, 3};
    int b = buttonOf[n / 2];
    if (n % 2 == 1) return machine.joystick.down[b] ? -1 : 0;
    bool pressed = machine.joystick.latched[b];
    machine.joystick.latched[b] = false;
    return pressed ? -1 : 0;
}
}  // namespace

int joystickButton(int n) {
    if (n < 0 || n > 7) illegalFunctionCall();
    machine.joystick.asked = true;
    pollHost();
    // A played answer leaves the latches alone: they belong to the host's
    // stick, which the playback does not ask.
    int answer = 0;
    if (tapReplays(InputKind::Button, n, answer)) return answer ? -1 : 0;
    answer = buttonAnswer(n);
    tapRecords(InputKind::Button, n, answer ? 1 : 0);
    return answer;
}

void joystickSetAxis(int axis, int value) {
    if (axis < 0 || axis > 3) return;
    machine.joystick.axes[axis] = value < 0 ? 0 : value > 255 ? 255 : value;
}

void joystickSetButton(int button, bool down) {
    if (button < 0 || button > 3) return;
    // The latch comes from the press itself, so a press shorter than any
    // poll is still reported once.
    if (down && !machine.joystick.down[button]) machine.joystick.latched[button] = true;
    machine.joystick.down[button] = down;
}

void joystickReleaseAll() {
    for (bool& d : machine.joystick.down) d = false;
}
