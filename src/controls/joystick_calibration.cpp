#include "controls/joystick_calibration.h"

#include <cmath>
#include <cstdint>

#include "controls/controls_state.h"
#include "controls/joystick_steering.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "machine/joystick.h"

// --- wide counts ---

int16_t unwrapAxis(int reading, int16_t reference) {
    // 16-bit two's complement throughout: the multiple of 256 that brings
    // the reading nearest to the reference, a difference of exactly 128
    // counting upward.
    uint16_t low = static_cast<uint16_t>(reading);
    uint16_t distance = static_cast<uint16_t>(static_cast<uint16_t>(reference) - low + 128u);
    return static_cast<int16_t>(static_cast<uint16_t>(low + (distance & 0xFF00u)));
}

namespace {

// --- the screen ---

// The cross centre of the box is (118, 106); the box reaches 96 pixels to
// either side and 80 up and down.
constexpr int boxLeft = 22, boxTop = 26, boxRight = 214, boxBottom = 186;
constexpr int centreX = 118, centreY = 106;
constexpr int halfWidth = 96, halfHeight = 80;
// The sprite's top-left corner lies 6 pixels left of and 5 above the cross centre.
constexpr int spriteLeft = 24, spriteTop = 28, spriteRight = 36, spriteBottom = 38;
constexpr int crossToCornerX = 6, crossToCornerY = 5;

void drawCalibrationScreen() {
    setPages(0, 0);
    clearScreen();
    // White: the graphics screen's own text colour, never set here.
    printText("Bitte Joystick in alle Richtungen ins", true);
    printText("Maximum auslenken, Maximalwerte mit", true);
    printText("Knopf A l\x94schen, fortsetzen mit Knopf B", true);
    drawBox(boxLeft, boxTop, boxRight, boxBottom, 7);
    drawLine(centreX, boxTop, centreX, boxBottom, 12);
    drawLine(boxLeft, centreY, boxRight, centreY, 12);
}

// The white cross on black, drawn in the box's top-left corner and taken
// from there.
PixelBlock drawCursorSprite() {
    drawLine(spriteLeft, spriteTop + crossToCornerY, spriteRight, spriteTop + crossToCornerY, 15);
    drawLine(spriteLeft + crossToCornerX, spriteTop, spriteLeft + crossToCornerX, spriteBottom, 15);
    return getBlock(spriteLeft, spriteTop, spriteRight, spriteBottom);
}

// --- the measurement ---

struct CursorCorner {
    int column, row;
};

// The range one count either side of the readings, so that the scales are
// always defined.
void restartRange(int rawX, int rawY) {
    JoystickCalibration& c = controls.joystickCalibration;
    c.refX = static_cast<int16_t>(rawX);
    c.refY = static_cast<int16_t>(rawY);
    c.minX = static_cast<int16_t>(rawX - 1);
    c.maxX = static_cast<int16_t>(rawX + 1);
    c.minY = static_cast<int16_t>(rawY - 1);
    c.maxY = static_cast<int16_t>(rawY + 1);
}

void widenRange(int16_t x, int16_t y) {
    JoystickCalibration& c = controls.joystickCalibration;
    if (x < c.minX) c.minX = x;
    if (x > c.maxX) c.maxX = x;
    if (y < c.minY) c.minY = y;
    if (y > c.maxY) c.maxY = y;
}

// Deflection -1 at the minimum, +1 at the maximum of each axis.
void updateScales() {
    JoystickCalibration& c = controls.joystickCalibration;
    c.scaleX = 2.0f / static_cast<float>(c.maxX - c.minX);
    c.offsetX = static_cast<float>(c.minX + c.maxX) * c.scaleX / 2.0f;
    c.scaleY = 2.0f / static_cast<float>(c.maxY - c.minY);
    c.offsetY = static_cast<float>(c.minY + c.maxY) * c.scaleY / 2.0f;
}

// Rounded halves to even, so a cursor between two pixels settles on one.
CursorCorner cornerFor(Deflection d) {
    int dx = static_cast<int>(std::nearbyint(static_cast<float>(halfWidth) * d.x));
    int dy = static_cast<int>(std::nearbyint(static_cast<float>(halfHeight) * d.y));
    return {centreX - crossToCornerX + dx, centreY - crossToCornerY + dy};
}

// Two exclusive-or puts: the first restores what lay under the cross.
void moveCursor(const PixelBlock& cursorSprite, CursorCorner& shown, CursorCorner next) {
    if (next.column == shown.column && next.row == shown.row) return;
    putBlock(shown.column, shown.row, cursorSprite, BlockOp::Xor);
    putBlock(next.column, next.row, cursorSprite, BlockOp::Xor);
    shown = next;
}

// One pass: read, unwrap, widen, show. True when B was pressed.
bool measurePass(const PixelBlock& cursorSprite, CursorCorner& shown) {
    JoystickCalibration& c = controls.joystickCalibration;
    int rawX = joystickAxis(0);
    int rawY = joystickAxis(1);
    if (joystickButton(stickQuery::aHeld)) restartRange(rawX, rawY);
    int16_t x = unwrapAxis(rawX, c.refX);
    int16_t y = unwrapAxis(rawY, c.refY);
    c.refX = x;
    c.refY = y;
    widenRange(x, y);
    updateScales();
    moveCursor(cursorSprite, shown, cornerFor(deflectionOf(x, y)));
    return joystickButton(stickQuery::bPressed) != 0;
}

// As fast as the axes can be read: every read also lets the host show the
// page when the cursor moved.
void measureRange(const PixelBlock& cursorSprite) {
    int rawX = joystickAxis(0);
    int rawY = joystickAxis(1);
    restartRange(rawX, rawY);
    // A press of B still latched from before must not end the measuring.
    joystickButton(stickQuery::bPressed);
    CursorCorner shown{spriteLeft, spriteTop};
    while (!measurePass(cursorSprite, shown)) {
    }
}

// The stick is still followed, so that steering goes on unwrapping from
// where it stands when B comes up.
void waitForReleaseOfB() {
    JoystickCalibration& c = controls.joystickCalibration;
    while (joystickButton(stickQuery::bHeld)) {
        int rawX = joystickAxis(0);
        int rawY = joystickAxis(1);
        c.refX = unwrapAxis(rawX, c.refX);
        c.refY = unwrapAxis(rawY, c.refY);
    }
}

}  // namespace

// --- calibration ---

void calibrateJoystick() {
    drawCalibrationScreen();
    PixelBlock cursorSprite = drawCursorSprite();
    measureRange(cursorSprite);
    cursorSprite = PixelBlock{};  // the cursor's block is given back before the wait
    waitForReleaseOfB();
    startFrameTimer();
}
