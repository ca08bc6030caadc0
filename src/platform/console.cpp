/*
 * Places text on the current screen, as cells of a character grid or as pixels of the active
 * graphics page, with one shared cursor and colour for both. printText drives it: each byte goes
 * down at the cursor, the cursor advances, and a full row leads to the next one, scrolling all but
 * the bottom row when there is no room. A screen has to be started before text is placed, because
 * the cell positions follow from its column count. Writing and clearing end by noting the change
 * once.
 */
#include "platform/console.h"

#include <cstring>

#include "platform/cp437.h"
#include "platform/graphics.h"
#include "platform/platform_error.h"

// --- cells and changes ---

namespace {

bool isTextScreen() { return console.kind == ScreenKind::Text; }

// Text screens are always on view; a graphics page only when it is shown.
void noteChange() {
    if (isTextScreen())
        markDisplayChanged();
    else
        noteActivePageChange();
}

// Both rows are included. The cell positions and lengths come from console.columns, so the new
// width must be set before this is called.
void blankTextRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        int start = cellIndex(row, 1);
        std::memset(console.chars + start, ' ', console.columns);
        std::memset(console.colors + start, 0, console.columns);
    }
}

// Leaves the cursor where it is; printText moves it.
void putCharacter(uint8_t byte) {
    if (isTextScreen()) {
        int cell = cellIndex(console.cursorRow, console.cursorColumn);
        console.chars[cell] = byte;
        console.colors[cell] = static_cast<uint8_t>(console.color);
    } else {
        drawGraphicsChar(console.cursorRow, console.cursorColumn, byte, console.color);
    }
}

// Rows 1 .. R-1 move up by one; row R stays where it is.
void scrollUp() {
    int lastScrolled = console.rows - 1;
    ++console.scrolls;
    if (isTextScreen()) {
        int columns = console.columns;
        // The ranges overlap, hence memmove. At 80 x 25, 23 rows or 1840 bytes move: rows 2 to 24
        // land on 1 to 23, and row 24 is then blanked.
        std::memmove(console.chars, console.chars + columns, (lastScrolled - 1) * columns);
        std::memmove(console.colors, console.colors + columns, (lastScrolled - 1) * columns);
        blankTextRows(lastScrolled, lastScrolled);
    } else {
        int moved = (lastScrolled - 1) * graphicsCellSize;
        for (int x = 0; x < screenWidth; ++x) {
            // Pixels of one column lie next to each other in memory, so the page scrolls column by
            // column, each moving up by one character height.
            uint8_t* column = activePixels() + pixelIndex(x, 0);
            std::memmove(column, column + graphicsCellSize, moved);
            std::memset(column + moved, 0, graphicsCellSize);
        }
    }
}

// Kept: moving down from the last scrolling row, or from the bottom row
// itself, scrolls and leaves the cursor on the last scrolling row, so the
// bottom row is only ever written through locate.
void nextRow() {
    console.cursorColumn = 1;
    if (console.cursorRow >= console.rows - 1) {
        scrollUp();
        console.cursorRow = console.rows - 1;
    } else {
        ++console.cursorRow;
    }
}

}  // namespace

// --- screens ---

void startScreen(ScreenKind kind, int columns, int rows, int color) {
    console.kind = kind;
    console.columns = columns;
    console.rows = rows;
    // Comes after the size is set, which the blanking relies on. A graphics page is not cleared
    // here.
    if (kind == ScreenKind::Text) blankTextRows(1, rows);
    console.cursorRow = 1;
    console.cursorColumn = 1;
    console.color = color;
    console.lineInputActive = false;
    markDisplayChanged();
}

void resetConsole() { startScreen(ScreenKind::Text, 80, 25, 7); }

void setTextMode(int columns, int rows) {
    bool known = (columns == 40 && rows == 25) || (columns == 80 && rows == 25) ||
                 (columns == 80 && rows == 50);
    if (!known) illegalFunctionCall();
    // Has to come before startScreen, which blanks the cells that a recording host may still want
    // to read.
    noteScreenWillChange();
    startScreen(ScreenKind::Text, columns, rows, 7);
}

void clearScreen() {
    if (isTextScreen()) {
        blankTextRows(1, console.rows - 1);
    } else {
        // Unlike the text branch, this wipes the whole page, the bottom text row included.
        std::memset(activePixels(), 0, pageSize);
    }
    console.cursorRow = 1;
    console.cursorColumn = 1;
    noteChange();
}

void locate(int row, int column) {
    if (row < 1 || row > console.rows || column < 1 || column > console.columns)
        illegalFunctionCall();
    console.cursorRow = row;
    console.cursorColumn = column;
}

void setColor(int color) {
    if (color < 0 || color > 15) illegalFunctionCall();
    console.color = color;
}

// --- text layout ---

void printText(std::string_view text, bool lineEnd) {
    // Counts the cursor's own cell: at column 75 of 80 there are 6 left, so a text of 7 starts on
    // the next row. At column 1 a longer text stays and wraps.
    int columnsLeft = console.columns - console.cursorColumn + 1;
    if (static_cast<int>(text.size()) > columnsLeft && console.cursorColumn != 1) nextRow();
    for (char c : text) {
        putCharacter(static_cast<uint8_t>(c));
        // Filling the last column moves on at once, so 80 characters from column 1 with a line end
        // advance two rows.
        if (++console.cursorColumn > console.columns) nextRow();
    }
    if (lineEnd) nextRow();
    noteChange();
}

int cursorRow() { return console.cursorRow; }

int cursorColumn() { return console.cursorColumn; }

std::string textScreenUtf8() {
    std::string out;
    int pendingBlankRows = 0;
    for (int row = 1; row <= console.rows; ++row) {
        const uint8_t* cells = console.chars + cellIndex(row, 1);
        int length = console.columns;
        while (length > 0 && (cells[length - 1] == ' ' || cells[length - 1] == 0)) --length;
        // Blank rows are only counted, and written once a filled row follows. Those at the top and
        // in between survive, those at the end drop out.
        if (length == 0) {
            ++pendingBlankRows;
            continue;
        }
        out.append(pendingBlankRows, '\n');
        pendingBlankRows = 0;
        out += cp437ToUtf8(std::string_view(reinterpret_cast<const char*>(cells), length));
        out += '\n';
    }
    return out;
}
