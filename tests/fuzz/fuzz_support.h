// Shared by the fuzz targets and the soak: a fresh program on the scripted
// host, the keys a player can type, and where the camera may stand.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "controls/keyboard_controls.h"
#include "fresh_program.h"
#include "fuzz/fuzz_check.h"
#include "host/headless/headless_host.h"
#include "maze/world.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/cp437.h"
#include "machine/keyboard.h"
#include "view/view.h"

namespace fuzz {

// --- a fresh program ---

// The text screen on view, for a report.
inline std::string screenText() {
    if (machine.console.kind != ScreenKind::Text) return "";
    std::string text = "the screen, cursor at row " + std::to_string(machine.console.cursorRow) + ", column " +
                       std::to_string(machine.console.cursorColumn) + ":\n";
    for (int row = 1; row <= machine.console.rows; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%2d|", row);
        text += number + cp437ToUtf8(screenRow(row)) + "|\n";
    }
    return text;
}

// A fresh program whose faults describe the screen they happened on.
inline void freshProgram() {
    ::freshProgram();
    describeScene = screenText;
}

// --- keys ---

inline const std::string up = extendedKey(scan::up), down = extendedKey(scan::down), left = extendedKey(scan::left),
                         right = extendedKey(scan::right), ctrlLeft = extendedKey(scan::ctrlLeft),
                         ctrlRight = extendedKey(scan::ctrlRight), pageUp = extendedKey(scan::pageUp),
                         pageDown = extendedKey(scan::pageDown);
inline const std::string esc = "\x1b", enter = "\r", backspace = "\b", tab = "\t", ctrlC = "\x03";

// The keys the game reacts to somewhere: the walk's table, the line
// editor's, and the keys that end things.
inline const std::string namedKeys[] = {up,  down, left, right, ctrlLeft,  ctrlRight, pageUp, pageDown, "E", "e",
                                        "O", "o",  esc,  enter, backspace, tab,       ctrlC,  " ",      "1", "."};
constexpr int namedKeyCount = sizeof namedKeys / sizeof namedKeys[0];

// --- the camera ---

// Why the camera may not stand where it stands, or nullptr. Wherever a
// frame begins it is finite, on a floor of the maze or in an opening of a
// wall, never in a present segment nor in a junction post (unless unseen,
// see FrameStarts); above the maze only in the entrance's column, below it
// (the walk is over) only in the exit's.
inline const char* cameraFault(bool unseen = false) {
    const Camera& c = view.camera;
    if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.heading) || !std::isfinite(c.cosHeading) ||
        !std::isfinite(c.sinHeading))
        return "a camera value is not finite";
    if (std::isnan(c.stepSize) || std::isnan(c.turnStep)) return "the step size is not a number";
    const int n = world.maze.n, m = world.maze.m;
    if (c.x < -1.0f || c.x > static_cast<float>(n + 1) || c.y < -1.0f || c.y > static_cast<float>(m + 1))
        return "the camera is far outside the maze";
    const int cellX = static_cast<int>(std::floor(c.x)) + 1;
    const int cellY = static_cast<int>(std::floor(c.y)) + 1;
    const bool stripX = static_cast<float>(cellX) - c.x < wallThickness;
    const bool stripY = static_cast<float>(cellY) - c.y < wallThickness;
    // The post at an opening's high side belongs to the opening's column.
    if (c.y >= static_cast<float>(m)) {
        if (cellX != world.maze.exitColumn) return "out through the bottom border beside the exit";
        return !stripX || unseen ? nullptr : "out through the post beside the exit";
    }
    if (cellX < 1 || cellX > n) return "beyond a side border";
    if (cellY < 1) {
        if (!stripY) return "above the maze, beyond the entrance's opening";
        if (cellX != world.maze.entranceColumn) return "in the top border beside the entrance";
        return !stripX || unseen ? nullptr : "in the post beside the entrance";
    }
    if (unseen) return nullptr;
    if (stripX && stripY) return "in a junction post";
    if (stripX && world.maze.vWall(cellX, cellY) != wallOpen) return "in a wall segment between two columns";
    if (stripY && world.maze.hWall(cellX, cellY) != wallOpen) return "in a wall segment between two rows";
    return nullptr;
}

// The frame starts of one walk, in order. Kept from the game: the clamp
// knows only the walls and strip flags of the cell the frame began in, so
// a short step from a floor that ends in another cell, or in the post at
// its own cell's corner, can end inside a segment or post it never asked
// about, and only the next frame's clamp puts the camera out. Such a place
// is unseen and allowed once, right after a frame that began on a floor
// and moved less than a floor's width; never twice in a row, and never in
// the border around the maze.
struct FrameStarts {
    bool any = false;
    float x = 0, y = 0;
    bool onFloor = false;  // outside both strips

    // The frame start before this one, for a report.
    std::string before() const {
        char text[96];
        std::snprintf(text, sizeof text, " (the frame before began at (%.9g, %.9g))", x, y);
        return any ? text : "";
    }

    const char* check() {
        const float cx = view.camera.x, cy = view.camera.y;
        const bool shortMove = std::fabs(cx - x) < cellInterior && std::fabs(cy - y) < cellInterior;
        const bool stripX = static_cast<float>(std::floor(cx) + 1.0f) - cx < wallThickness;
        const bool stripY = static_cast<float>(std::floor(cy) + 1.0f) - cy < wallThickness;
        const bool otherCell = std::floor(cx) != std::floor(x) || std::floor(cy) != std::floor(y);
        const bool unseen = any && onFloor && shortMove && (otherCell || (stripX && stripY));
        const char* fault = cameraFault(unseen);
        any = true;
        x = cx;
        y = cy;
        onFloor = std::isfinite(cx) && std::isfinite(cy) && !stripX && !stripY;
        return fault;
    }
};

// An answer typed at the setup dialogue, Enter included.
inline void typeLine(const std::string& line) {
    for (char c : line) pushKey(std::string(1, c));
    pushKey("\r");
}

inline std::string cameraText() {
    char text[160];
    std::snprintf(text, sizeof text, "camera (%.9g, %.9g) heading %.9g step %.9g in a %d x %d maze", view.camera.x,
                  view.camera.y, view.camera.heading, view.camera.stepSize, world.maze.n, world.maze.m);
    return text;
}

}  // namespace fuzz
