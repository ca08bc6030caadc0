#include "machine/console.h"

#include <cstring>

#include "machine/cp437.h"
#include "machine/machine.h"
#include "machine/graphics.h"
#include "machine/machine_error.h"

// --- cells and changes ---

namespace {

bool isTextScreen() { return machine.console.kind == ScreenKind::Text; }

// Text screens are always on view; a graphics page only when it is shown.
void noteChange() {
    if (isTextScreen())
        markDisplayChanged();
    else
        noteActivePageChange();
}

void blankTextRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        int start = cellIndex(row, 1);
        std::memset(machine.console.chars + start, ' ', machine.console.columns);
        std::memset(machine.console.colors + start, 0, machine.console.columns);
    }
}

void putCharacter(uint8_t byte) {
    if (isTextScreen()) {
        int cell = cellIndex(machine.console.cursorRow, machine.console.cursorColumn);
        machine.console.chars[cell] = byte;
        machine.console.colors[cell] = static_cast<uint8_t>(machine.console.color);
    } else {
        drawGraphicsChar(machine.console.cursorRow, machine.console.cursorColumn, byte, machine.console.color);
    }
}

// Rows 1 .. R-1 move up by one; row R stays where it is.
void scrollUp() {
    int lastScrolled = machine.console.rows - 1;
    ++machine.console.scrolls;
    if (isTextScreen()) {
        int columns = machine.console.columns;
        std::memmove(machine.console.chars, machine.console.chars + columns, (lastScrolled - 1) * columns);
        std::memmove(machine.console.colors, machine.console.colors + columns, (lastScrolled - 1) * columns);
        blankTextRows(lastScrolled, lastScrolled);
    } else {
        int moved = (lastScrolled - 1) * graphicsCellSize;
        for (int x = 0; x < screenWidth; ++x) {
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
    machine.console.cursorColumn = 1;
    if (machine.console.cursorRow >= machine.console.rows - 1) {
        scrollUp();
        machine.console.cursorRow = machine.console.rows - 1;
    } else {
        ++machine.console.cursorRow;
    }
}

}  // namespace

// --- screens ---

void startScreen(ScreenKind kind, int columns, int rows, int color) {
    machine.console.kind = kind;
    machine.console.columns = columns;
    machine.console.rows = rows;
    if (kind == ScreenKind::Text) blankTextRows(1, rows);
    machine.console.cursorRow = 1;
    machine.console.cursorColumn = 1;
    machine.console.color = color;
    machine.console.lineInputActive = false;
    markDisplayChanged();
}

void resetConsole() { startScreen(ScreenKind::Text, 80, 25, 7); }

void setTextMode(int columns, int rows) {
    bool known = (columns == 40 && rows == 25) || (columns == 80 && rows == 25) || (columns == 80 && rows == 50);
    if (!known) illegalFunctionCall();
    noteScreenWillChange();
    startScreen(ScreenKind::Text, columns, rows, 7);
}

void clearScreen() {
    if (isTextScreen()) {
        blankTextRows(1, machine.console.rows - 1);
    } else {
        std::memset(activePixels(), 0, pageSize);
    }
    machine.console.cursorRow = 1;
    machine.console.cursorColumn = 1;
    noteChange();
}

void locate(int row, int column) {
    if (row < 1 || row > machine.console.rows || column < 1 || column > machine.console.columns) illegalFunctionCall();
    machine.console.cursorRow = row;
    machine.console.cursorColumn = column;
}

void setColor(int color) {
    if (color < 0 || color > 15) illegalFunctionCall();
    machine.console.color = color;
}

// --- text layout ---

void printText(std::string_view text, bool lineEnd) {
    int columnsLeft = machine.console.columns - machine.console.cursorColumn + 1;
    if (static_cast<int>(text.size()) > columnsLeft && machine.console.cursorColumn != 1) nextRow();
    for (char c : text) {
        putCharacter(static_cast<uint8_t>(c));
        if (++machine.console.cursorColumn > machine.console.columns) nextRow();
    }
    if (lineEnd) nextRow();
    noteChange();
}

int cursorRow() { return machine.console.cursorRow; }

int cursorColumn() { return machine.console.cursorColumn; }

std::string textScreenUtf8() {
    std::string out;
    int pendingBlankRows = 0;
    for (int row = 1; row <= machine.console.rows; ++row) {
        const uint8_t* cells = machine.console.chars + cellIndex(row, 1);
        int length = machine.console.columns;
        while (length > 0 && (cells[length - 1] == ' ' || cells[length - 1] == 0)) --length;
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
