#include "controls/keyboard_controls.h"

#include <cmath>
#include <string>

#include "controls/collision.h"
#include "controls/controls_state.h"
#include "maze/maze_grid.h"
#include "machine/keyboard.h"
#include "machine/single_math.h"
#include "view/view.h"

namespace {

constexpr float stepGrowth = 1.25f;      // Page Up multiplies, Page Down divides
constexpr float degreesPerStep = 90.0f;  // turn per key for each maze unit of step
constexpr float turnCap = 120.0f;        // kept: only Page Up applies it
constexpr float gridStep = 1.0f;
constexpr float gridTurn = 90.0f;
constexpr float snapMargin = 0.075f;  // half a wall strip: the snap boundary lies mid-strip
constexpr float fullTurn = 360.0f;

// --- moves ---

// One step along (ux, uy), made of the heading's cosine and sine: forward
// (c, s), back (-c, -s), sideways toward heading - 90 (s, -c) or heading + 90
// (-s, c). A negated factor rounds exactly like the subtraction it stands
// for. An overflowed step size (endless Page Up) would make both parts
// infinite and lose the direction; no step needs more than the maze.
void stepAlong(float ux, float uy) {
    const float s = boundedStep(view.camera.stepSize);
    moveCamera(s * ux, s * uy);
}

// Page Down after an overflowed step size makes the turn step infinite, and
// the reduction of an infinite heading is not a number, which no picture
// can be cast along. Such a turn is not made; every finite one is.
void turnTo(float heading) {
    if (std::isfinite(heading)) view.camera.heading = heading;
}

// --- step sizes ---

void largerSteps() {
    Camera& c = view.camera;
    c.stepSize = c.stepSize * stepGrowth;
    c.turnStep = degreesPerStep * c.stepSize;
    if (c.turnStep > turnCap) c.turnStep = turnCap;
}

// Kept: no cap here, so Page Down after a capped Page Up turns faster.
void smallerSteps() {
    Camera& c = view.camera;
    c.stepSize = c.stepSize / stepGrowth;
    c.turnStep = degreesPerStep * c.stepSize;
}

void gridMode() {
    view.camera.stepSize = gridStep;
    view.camera.turnStep = gridTurn;
    snapToGrid();
}

// --- the key table ---

bool isKey(const std::string& key, char scanCode) { return key == extendedKey(scanCode); }

// The first matching entry decides; arrow and page keys count only in their
// extended form, so a typed "H" or "s" is no command.
void applyKey(const std::string& key) {
    Camera& c = view.camera;
    if (isKey(key, scan::up))
        stepAlong(c.cosHeading, c.sinHeading);
    else if (isKey(key, scan::left))
        turnTo(c.heading - c.turnStep);
    else if (isKey(key, scan::right))
        turnTo(c.heading + c.turnStep);
    else if (isKey(key, scan::down))
        stepAlong(-c.cosHeading, -c.sinHeading);
    else if (isKey(key, scan::ctrlLeft))
        stepAlong(c.sinHeading, -c.cosHeading);
    else if (isKey(key, scan::ctrlRight))
        stepAlong(-c.sinHeading, c.cosHeading);
    else if (isKey(key, scan::pageUp))
        largerSteps();
    else if (isKey(key, scan::pageDown))
        smallerSteps();
    else if (key == "E" || key == "e")
        gridMode();
    else if (key == "O" || key == "o")
        snapToGrid();
    // Esc, like every other key, changes nothing here; the end test after
    // the collision step sees it in controls.lastKey.
}

// Also for negative headings: the result lies in [0, 360).
void reduceHeading() {
    Camera& c = view.camera;
    c.heading = c.heading - std::floor(c.heading / fullTurn) * fullTurn;
    float a = c.heading * viewConstants::degreesToRadians;
    c.cosHeading = singleCos(a);
    c.sinHeading = singleSin(a);
}

}  // namespace

void snapToGrid() {
    Camera& c = view.camera;
    c.x = std::floor(c.x + snapMargin) + cellInterior / 2.0f;
    c.y = std::floor(c.y + snapMargin) + cellInterior / 2.0f;
    c.heading = std::floor(c.heading / 90.0f + 0.5f) * 90.0f;
}

// One key, one frame: keys typed meanwhile stay queued for the next frames.
void keyboardControlStep() {
    controls.lastKey = waitForKey();
    applyKey(controls.lastKey);
    reduceHeading();
}
