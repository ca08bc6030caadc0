#include "platform/console.h"

#include <cstring>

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

void blankTextRows(int firstRow, int lastRow) {
    for (int row = firstRow; row <= lastRow; ++row) {
        int start = cellIndex(row, 1);
        std::memset(console.chars + start, ' ', console.columns);
        std::memset(console.colors + start, 0, console.columns);
    }
}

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
    if (isTextScreen()) {
        int columns = console.columns;
        std::memmove(console.chars, console.chars + columns, (lastScrolled - 1) * columns);
        std::memmove(console.colors, console.colors + columns, (lastScrolled - 1) * columns);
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
    noteScreenWillChange();
    startScreen(ScreenKind::Text, columns, rows, 7);
}

void clearScreen() {
    if (isTextScreen()) {
        blankTextRows(1, console.rows - 1);
    } else {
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
    int columnsLeft = console.columns - console.cursorColumn + 1;
    if (static_cast<int>(text.size()) > columnsLeft && console.cursorColumn != 1) nextRow();
    for (char c : text) {
        putCharacter(static_cast<uint8_t>(c));
        if (++console.cursorColumn > console.columns) nextRow();
    }
    if (lineEnd) nextRow();
    noteChange();
}

int cursorRow() { return console.cursorRow; }

int cursorColumn() { return console.cursorColumn; }

// --- code page 437 ---

namespace {

// The glyph each byte shows on the PC screen; the control range shows its
// graphic forms because the game writes the arrows 24..27 as characters.
const char32_t cp437Table[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

char32_t cp437ToUnicode(uint8_t byte) { return cp437Table[byte]; }

std::string cp437ToUtf8(std::string_view bytes) {
    std::string out;
    for (char c : bytes) appendUtf8(out, cp437ToUnicode(static_cast<uint8_t>(c)));
    return out;
}

std::string textScreenUtf8() {
    std::string out;
    int pendingBlankRows = 0;
    for (int row = 1; row <= console.rows; ++row) {
        const uint8_t* cells = console.chars + cellIndex(row, 1);
        int length = console.columns;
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
