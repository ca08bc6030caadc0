// Text screens and the text cursor (also used for text on the graphics
// screen). The game sees 40 x 25, 80 x 25 and 80 x 50 character cells of
// code page 437 bytes; rows and columns count from 1, row first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "machine/machine_state.h"

// The place of a cell in chars and colors: row and column from 1, on the
// current text screen.
inline int cellIndex(int row, int column) { return (row - 1) * machine.console.columns + (column - 1); }

// Called by machineReset: the empty 80 x 25 screen found at program start.
void resetConsole();

// Called by the screen switches (setTextMode, setGraphicsMode) and by
// resetConsole: the size, cursor and colour of a fresh screen; a text
// screen also becomes all blank.
void startScreen(ScreenKind kind, int columns, int rows, int color);

// Called by the map (40 x 25, 80 x 50) and by the end of the walk (80 x 25):
// makes that text screen current, all blank, cursor home, colour 7.
// Any other size is the machine's error.
void setTextMode(int columns, int rows);

// Called by the map and the calibration: blanks rows 1 .. R-1 of a text
// screen (row R keeps its contents), or the active page on the graphics
// screen; cursor home.
void clearScreen();

// Called by everyone who places text: moves the cursor (row, column).
void locate(int row, int column);

// Called before text is written: the foreground colour 0..15.
void setColor(int color);

// Called by the dialogue, map, overlay, calibration and end screen: writes
// code page 437 bytes at the cursor with the layout rules of the screen
// (move to the next row before a text that does not fit, wrap, scroll rows
// 1 .. R-1, row R never scrolls), with or without a line end.
void printText(std::string_view text, bool lineEnd);

// Called by the overlay to remember where it writes.
int cursorRow();
int cursorColumn();

// Called after every change of what is on view.
inline void markDisplayChanged() { ++machine.console.version; }

// Called by the machine just before another screen or page replaces the one
// on view.
inline void noteScreenWillChange() {
    if (machine.screenWillChange) machine.screenWillChange();
}
