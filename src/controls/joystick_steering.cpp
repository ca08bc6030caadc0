#include "controls/joystick_steering.h"

#include <cmath>
#include <cstdint>

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "machine/clock_random.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"
#include "machine/single_math.h"
#include "view/view.h"

namespace {

// --- the clock ---

constexpr float secondsPerDay = 86400.0f;
constexpr float halfDay = 43200.0f;

// The time of day, continued across midnight. No frame lasts half a day, so
// a reading that far below the previous one is the clock's restart at 0.
// One less far below is the host's clock set back (summer time ending, a
// correction from the network): that frame takes no time, where the walk
// would otherwise run backward for four frames, and the time goes on from
// there. Until either happens the reading comes back unchanged, so ordinary
// frames are timed from the clock itself.
float continuedClock() {
    FrameTimer& t = controls.frameTimer;
    float reading = clockSeconds();
    if (reading < t.lastReading - halfDay)
        t.dayOffset = t.dayOffset + secondsPerDay;
    else if (reading < t.lastReading)
        t.dayOffset = t.dayOffset + (t.lastReading - reading);
    t.lastReading = reading;
    return reading + t.dayOffset;
}

// --- frame time ---

// The weighted mean of the last four frame durations, 0.4, 0.3, 0.2 and 0.1
// from the newest: a clock that ticks only 18.2 times a second is spread
// over four frames instead of alternating between nothing and a whole tick.
void measureFrameTime() {
    FrameTimer& t = controls.frameTimer;
    float now = continuedClock() - t.baseTime;
    controls.frameTime = (4.0f * now - t.stampSum) / 10.0f;
    t.stampSum = t.stampSum - t.stamps[t.nextSlot] + now;
    t.stamps[t.nextSlot] = now;
    t.nextSlot = (t.nextSlot + 1) % 4;
}

// --- the stick ---

// Kept: the two tests in this order, so a count high above the range whose
// lowered value falls far below it ends where it started.
int16_t correctTolerance(int16_t count, int16_t low, int16_t high) {
    if (count > high + 10) count = static_cast<int16_t>(count - 256);
    if (count < low - 10) count = static_cast<int16_t>(count + 256);
    return count;
}

// No dead zone: a stick resting a little off the middle creeps.
Deflection readStick() {
    JoystickCalibration& c = controls.joystickCalibration;
    int rawX = joystickAxis(0);
    int rawY = joystickAxis(1);
    int16_t x = correctTolerance(unwrapAxis(rawX, c.refX), c.minX, c.maxX);
    int16_t y = correctTolerance(unwrapAxis(rawY, c.refY), c.minY, c.maxY);
    c.refX = x;
    c.refY = y;
    return deflectionOf(x, y);
}

// --- moving ---
//
// The moves go through moveCamera as additions of the negated amounts, which
// round exactly like the subtractions they stand for; a stalled frame's move
// of a cell or more is walked in pieces there, so no wall is passed.

// Stick away from the player walks along the heading, to the right slides
// toward heading + 90; the heading stays.
void slide(Deflection d, float speed) {
    Camera& c = view.camera;
    float dx = -((d.y * c.cosHeading + d.x * c.sinHeading) * controls.frameTime * speed);
    float dy = -((d.y * c.sinHeading - d.x * c.cosHeading) * controls.frameTime * speed);
    moveCamera(dx, dy);
}

// The walk follows the direction halfway through this frame's turn; that
// direction is also what the next picture is drawn with. Kept: the heading
// is never reduced to 0..360.
void turnAndWalk(Deflection d, float speed, float turnRate) {
    Camera& c = view.camera;
    float turnDelta = controls.frameTime * turnRate * d.x;
    float halfway = (c.heading + turnDelta / 2.0f) * viewConstants::degreesToRadians;
    c.cosHeading = singleCos(halfway);
    c.sinHeading = singleSin(halfway);
    float dx = -(controls.frameTime * speed * d.y * c.cosHeading);
    float dy = -(controls.frameTime * speed * d.y * c.sinHeading);
    moveCamera(dx, dy);
    c.heading = c.heading + turnDelta;
}

}  // namespace

// --- the steering ---

// Kept: each stamp reads the clock again, yet all four stand for the start,
// as if four frames had just ended then. The 500 s only shift the stamps;
// their differences stay.
void startFrameTimer() {
    FrameTimer& t = controls.frameTimer;
    t.lastReading = 0.0f;
    t.dayOffset = 0.0f;
    t.baseTime = continuedClock() + 500.0f;
    t.stampSum = 0.0f;
    t.nextSlot = 0;
    for (float& stamp : t.stamps) {
        stamp = continuedClock() - t.baseTime;
        t.stampSum = t.stampSum + stamp;
    }
}

void joystickControlStep() {
    measureFrameTime();
    Deflection d = readStick();
    // Button B: maze units and degrees per second at full deflection.
    bool fast = joystickButton(stickQuery::bHeld) != 0;
    float speed = fast ? 2.7f : 0.9f;
    float turnRate = fast ? 210.0f : 70.0f;
    if (joystickButton(stickQuery::aHeld))
        slide(d, speed);
    else
        turnAndWalk(d, speed, turnRate);
    // Only Esc means anything here; it is tested after the collision.
    controls.lastKey = readKey();
}
