// Text screens and the text cursor (also used for text on the graphics
// screen). The game sees 40 x 25, 80 x 25 and 80 x 50 character cells of
// code page 437 bytes; rows and columns count from 1, row first.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

enum class ScreenKind { Text, Graphics };

struct Console {
    ScreenKind kind = ScreenKind::Text;
    int columns = 80;              // 40 or 80; 40 also on the graphics screen
    int rows = 25;                 // 25 or 50
    uint8_t chars[80 * 50];        // row-major, columns per row
    uint8_t colors[80 * 50];       // foreground colour; background is always 0
    int cursorRow = 1;
    int cursorColumn = 1;
    int color = 7;
    bool lineInputActive = false;  // a line is being typed: hosts show a blinking cursor
    unsigned scrolls = 0;          // how often rows 1 .. R-1 have moved up so far
    unsigned version = 0;          // bumped on every change of what is on view
};
inline Console console;

// The place of a cell in chars and colors: row and column from 1, on the
// current text screen.
inline int cellIndex(int row, int column) { return (row - 1) * console.columns + (column - 1); }

// Called by platformReset: the empty 80 x 25 screen found at program start.
void resetConsole();

// Called by the screen switches (setTextMode, setGraphicsMode) and by
// resetConsole: the size, cursor and colour of a fresh screen; a text
// screen also becomes all blank.
void startScreen(ScreenKind kind, int columns, int rows, int color);

// Called by the map (40 x 25, 80 x 50) and by the end of the walk (80 x 25):
// makes that text screen current, all blank, cursor home, colour 7.
// Any other size is the platform error.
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

// Called by the hosts at program end: the non-blank rows of the current text
// screen as UTF-8 lines (trailing blanks removed, blank rows at the end
// left out), for the terminal.
std::string textScreenUtf8();


// Called after every change of what is on view.
inline void markDisplayChanged() { ++console.version; }

// Set by a host that records what was on view (the scripted host); called by
// the core just before another screen or page replaces the one on view.
inline void (*screenWillChange)() = nullptr;
inline void noteScreenWillChange() {
    if (screenWillChange) screenWillChange();
}
