#include "platform/picture.h"

#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"

// The standard 16 colours of the EGA and VGA adapters.
const uint32_t paletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int textWidth = 720;   // 80 cells of 9 dots
constexpr int textHeight = 400;  // 25 cells of 16 dots, or 50 of 8
constexpr int cellDots = 9;

// --- text screens ---

// One row of a cell as its nine dots, bit 8 the leftmost.
uint16_t cellDotsOf(uint8_t byte, int line, int cellRows) {
    if (cellRows == 16) return glyphs.vga[byte][line];
    return nineDotRow(byte, glyphs.cga[byte][line]);
}

void paintCell(Picture& out, int left, int top, int cellRows, int dotWidth, uint8_t byte,
               uint32_t ink) {
    for (int line = 0; line < cellRows; ++line) {
        uint16_t dots = cellDotsOf(byte, line, cellRows);
        uint32_t* pixel = out.pixels.data() + (top + line) * out.width + left;
        for (int dot = 0; dot < cellDots; ++dot) {
            uint32_t colour = (dots >> (cellDots - 1 - dot)) & 1 ? ink : paletteRgb[0];
            for (int repeat = 0; repeat < dotWidth; ++repeat) *pixel++ = colour;
        }
    }
}

// The VGA underline cursor: the two lowest dot rows of a 16-row cell, the
// lowest one of an 8-row cell.
void paintCursor(Picture& out, int cellRows, int dotWidth) {
    int row = console.cursorRow, column = console.cursorColumn;
    if (row < 1 || row > console.rows || column < 1 || column > console.columns) return;
    int cellWidth = cellDots * dotWidth;
    int left = (column - 1) * cellWidth;
    int top = (row - 1) * cellRows;
    int firstLine = 14 * cellRows / 16, lastLine = 15 * cellRows / 16;
    uint32_t ink = paletteRgb[console.color & 15];
    for (int line = firstLine; line <= lastLine; ++line) {
        uint32_t* pixel = out.pixels.data() + (top + line) * out.width + left;
        for (int dot = 0; dot < cellWidth; ++dot) pixel[dot] = ink;
    }
}

void renderText(Picture& out, bool showCursor) {
    out.width = textWidth;
    out.height = textHeight;
    out.pixels.resize(textWidth * textHeight);
    int cellRows = textHeight / console.rows;
    int dotWidth = textWidth / (cellDots * console.columns);
    for (int row = 1; row <= console.rows; ++row)
        for (int column = 1; column <= console.columns; ++column) {
            int cell = cellIndex(row, column);
            paintCell(out, (column - 1) * cellDots * dotWidth, (row - 1) * cellRows, cellRows, dotWidth,
                      console.chars[cell], paletteRgb[console.colors[cell] & 15]);
        }
    if (showCursor && console.lineInputActive) paintCursor(out, cellRows, dotWidth);
}

// --- graphics screen ---

void renderGraphics(Picture& out) {
    out.width = screenWidth;
    out.height = screenHeight;
    out.pixels.resize(pageSize);
    const uint8_t* page = visiblePixels();
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) out.pixels[y * screenWidth + x] = paletteRgb[page[pixelIndex(x, y)] & 15];
}

}  // namespace

void renderScreen(Picture& out, bool showCursor) {
    if (console.kind == ScreenKind::Text)
        renderText(out, showCursor);
    else
        renderGraphics(out);
}
