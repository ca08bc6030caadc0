/*
 * Resets the state the platform modules share, in place, and leaves the ending to the demo code.
 */
#include "platform/platform.h"

#include "platform/clock_random.h"
#include "platform/console.h"
#include "platform/demo.h"
#include "platform/graphics.h"
#include "platform/joystick.h"
#include "platform/keyboard.h"

void platformReset() {
    resetConsole();
    clearKeyQueue();
    randomState = RandomState{};
    joystick = JoystickState{};
    // These two assignments change page numbers alone, not what the pages hold.
    graphics.activePage = 0;
    graphics.visiblePage = 0;
}

int platformEnd(int status) { return demoEnd(status); }
