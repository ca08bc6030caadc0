// The player of the whole-game tests: in grid mode along the arrows to the
// exit, one key at each wait once the script of keys is used up.
#pragma once

#include <cmath>

#include "controls/keyboard_controls.h"
#include "host/headless/headless_host.h"
#include "maze/world.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/keyboard.h"
#include "view/view.h"

// Heading in whole quarter turns: 0 = +x, 1 = +y, 2 = -x, 3 = -y.
inline int quarterOf(float heading) { return static_cast<int>(std::lround(heading / 90.0f)) % 4; }

// Reads the arrow of the cell the camera stands in and walks that way:
// turns until facing it, then one step.
inline void followArrows() {
    if (machine.console.kind != ScreenKind::Graphics || !headless.script.empty()) return;
    if (view.camera.stepSize != 1.0f) {
        pushKey("E");
        return;
    }
    const Camera& camera = view.camera;
    int code =
        world.maze.cellMark(static_cast<int>(std::floor(camera.x)) + 1, static_cast<int>(std::floor(camera.y)) + 1);
    int towardExit = (code + 2) % 4;
    int facing = quarterOf(camera.heading);
    if (facing == towardExit)
        pushKey(extendedKey(scan::up));
    else
        pushKey(extendedKey((facing + 1) % 4 == towardExit ? scan::right : scan::left));
}
