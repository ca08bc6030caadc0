// What changed on view since a host last showed the screen, so that it
// draws and sends only that: a blinking cursor is one cell, a typed
// character one or two, a scroll the rows that scroll.
#pragma once
#include <cstdint>

#include "machine/console.h"
#include "machine/graphics.h"
#include "display/picture.h"

// The screen as a host last showed it.
struct ShownScreen {
    bool valid = false;  // false before the first showing and after a loss
    ScreenKind kind = ScreenKind::Text;
    int columns = 0, rows = 0;
    uint8_t chars[80 * 50];
    uint8_t colors[80 * 50];
    // Where the cursor underline was drawn; row 0 when it was not.
    int cursorRow = 0, cursorColumn = 0, cursorColor = 0;
    uint8_t page[pageSize];  // the visible page, as the pages are held
};

constexpr int maxChangedAreas = 64;

// Called by a host just before it shows the current screen, with whether
// the cursor is in its lit phase: fills areas (picture dots) with what
// differs from shown and returns how many; the whole picture when shown
// is not valid or was another screen. Then shown records the screen.
int changedAreas(ShownScreen& shown, bool showCursor, DotRect areas[maxChangedAreas]);
