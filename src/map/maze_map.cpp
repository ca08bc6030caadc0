#include "map/maze_map.h"

#include <string_view>

#include "maze/route_arrows.h"
#include "maze/world.h"
#include "machine/console.h"
#include "machine/joystick.h"
#include "machine/keyboard.h"

// --- the map ---

namespace {

// Code page 437 corners, tees and cross: positions 1..9 are
// top-left, top, top-right, left, inner, right, bottom-left, bottom,
// bottom-right.
constexpr std::string_view junctionGlyphs = "\xDA\xC2\xBF\xC3\xC5\xB4\xC0\xC1\xD9";
constexpr std::string_view horizontalSegment = "\xC4";
constexpr std::string_view verticalSegment = "\xB3";
constexpr int arrowColor = 14;  // yellow

// Kept: the glyph follows where the junction lies, not which segments
// meet there, so an inner junction is always a cross.
std::string_view junctionGlyph(int c, int r, int n, int m) {
    int position = 5 + 3 * ((r == m) - (r == 0)) + (c == n) - (c == 0);
    return junctionGlyphs.substr(static_cast<size_t>(position - 1), 1);
}

void put(int row, int column, std::string_view glyph) {
    locate(row, column);
    printText(glyph, false);
}

// The small screen holds up to 39 x 25 characters, the large one 79 x 49;
// nothing is ever written into the last column, so nothing scrolls.
void chooseScreen(int n, int m) {
    if (n < 20 && m < 13)
        setTextMode(40, 25);
    else
        setTextMode(80, 50);
}

void drawJunctions(int n, int m) {
    for (int r = 0; r <= m; ++r)
        for (int c = 0; c <= n; ++c) put(2 * r + 1, 2 * c + 1, junctionGlyph(c, r, n, m));
}

void drawSegments(int n, int m) {
    for (int y = 0; y <= m; ++y)
        for (int x = 1; x <= n; ++x)
            if (world.maze.hWall(x, y) == wallPresent) put(2 * y + 1, 2 * x, horizontalSegment);
    for (int y = 1; y <= m; ++y)
        for (int x = 0; x <= n; ++x)
            if (world.maze.vWall(x, y) == wallPresent) put(2 * y, 2 * x + 1, verticalSegment);
}

void drawArrows(int n, int m) {
    setColor(arrowColor);
    for (int y = 1; y <= m; ++y)
        for (int x = 1; x <= n; ++x) put(2 * y, 2 * x, RouteArrow[world.maze.cellMark(x, y)]);
}

}  // namespace

void drawMazeMap() {
    int n = world.maze.n;
    int m = world.maze.m;
    chooseScreen(n, m);
    clearScreen();
    drawJunctions(n, m);
    drawSegments(n, m);
    drawArrows(n, m);
}

// --- waiting for the player ---

// Even-numbered buttons clear their latches when read, so presses from
// before the map are forgotten.
void warmUpJoystick() {
    for (int pass = 0; pass < 10; ++pass) {
        for (int axis = 0; axis < 4; ++axis) joystickAxis(axis);
        for (int button = 0; button < 8; ++button) joystickButton(button);
    }
}

// Kept: the keyboard buffer is not emptied first, so a key typed while the
// maze was being built ends the wait at once. The button latch is read in
// every pass, also when a key came in the same pass.
void waitForKeyOrButton() {
    for (;;) {
        bool goOn = !readKey().empty();
        if (world.settings.joystick && joystickButton(stickQuery::aPressed)) goOn = true;
        if (goOn) break;
        waitForInput();
    }
    if (!world.settings.joystick) return;
    while (joystickButton(stickQuery::aHeld)) waitForInput();
}
