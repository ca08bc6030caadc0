#include "platform/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/page_rows.h"

// The standard 16 colours of the EGA and VGA adapters.
const uint32_t paletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

namespace {

constexpr int cellDots = 9;

bool isText() { return console.kind == ScreenKind::Text; }

// --- text screens ---

// One row of a cell as its nine dots, bit 8 the leftmost.
uint16_t cellDotsOf(uint8_t byte, int line, int cellRows) {
    if (cellRows == 16) return glyphs.vga[byte][line];
    return nineDotRow(byte, glyphs.cga[byte][line]);
}

// Whether picture row line of a cell row carries the VGA underline cursor:
// the two lowest dot rows of a 16-row cell, the lowest one of an 8-row cell.
bool cursorOnLine(int row, int line, int cellRows) {
    if (!console.lineInputActive || row != console.cursorRow) return false;
    if (console.cursorColumn < 1 || console.cursorColumn > console.columns) return false;
    return line >= 14 * cellRows / 16 && line <= 15 * cellRows / 16;
}

template <int dotWidth>
void paintCellRow(uint16_t dots, uint32_t ink, uint32_t black, uint32_t* into) {
    for (int dot = 0; dot < cellDots; ++dot) {
        uint32_t colour = (dots >> (cellDots - 1 - dot)) & 1 ? ink : black;
        for (int repeat = 0; repeat < dotWidth; ++repeat) into[dot * dotWidth + repeat] = colour;
    }
}

void textRow(int y, int x, int count, bool showCursor, const uint32_t palette[16], uint32_t* out) {
    int cellRows = textPictureHeight / console.rows;
    int dotWidth = textPictureWidth / (cellDots * console.columns);
    int cellWidth = cellDots * dotWidth;
    int row = y / cellRows + 1, line = y % cellRows;
    bool cursorLine = showCursor && cursorOnLine(row, line, cellRows);
    int end = x + count;
    uint32_t black = palette[0], cell[cellDots * 2];
    for (int column = x / cellWidth; column * cellWidth < end; ++column) {
        int left = column * cellWidth;
        uint16_t dots = 0x1FF;
        uint32_t ink = palette[console.color & 15];
        if (!cursorLine || column + 1 != console.cursorColumn) {
            int index = cellIndex(row, column + 1);
            dots = cellDotsOf(console.chars[index], line, cellRows);
            ink = palette[console.colors[index] & 15];
        }
        int from = std::max(left, x), to = std::min(left + cellWidth, end);
        // A cell cut by the edge of the row goes through cell; writing it
        // there and reading it back at once would stall the processor,
        // so whole cells go straight out.
        uint32_t* into = from == left && to == left + cellWidth ? out + (left - x) : cell;
        if (dotWidth == 1)
            paintCellRow<1>(dots, ink, black, into);
        else
            paintCellRow<2>(dots, ink, black, into);
        if (into == cell)
            for (int d = from; d < to; ++d) out[d - x] = cell[d - left];
    }
}

// --- graphics screen ---

// Rows are read 8 at a time, turned from the columns they are held in.
void graphicsRow(PictureRows& rows, int y, int x, int count, const uint32_t palette[16], uint32_t* out) {
    int band = y / 8;
    if (rows.band != band) {
        turnBand(visiblePixels(), band, rows.numbers);
        rows.band = band;
    }
    if (rows.palette != palette) {
        splitPalette(palette, rows.split);
        rows.palette = palette;
    }
    lookUpColours(rows.numbers + (y % 8) * screenWidth + x, count, rows.split, out);
}

}  // namespace

// --- the picture ---

int pictureWidth() { return isText() ? textPictureWidth : screenWidth; }

int pictureHeight() { return isText() ? textPictureHeight : screenHeight; }

void pictureRow(PictureRows& rows, int y, int x, int count, bool showCursor, const uint32_t palette[16],
                uint32_t* out) {
    if (isText())
        textRow(y, x, count, showCursor, palette, out);
    else
        graphicsRow(rows, y, x, count, palette, out);
}

void renderPictureArea(const DotRect& area, bool showCursor, const uint32_t palette[16], uint8_t* pixels,
                       int pitch) {
    PictureRows rows;
    for (int y = 0; y < area.height; ++y)
        pictureRow(rows, area.y + y, area.x, area.width, showCursor, palette,
                   reinterpret_cast<uint32_t*>(pixels + y * pitch));
}

void renderScreen(Picture& out, bool showCursor) {
    out.width = pictureWidth();
    out.height = pictureHeight();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    renderPictureArea(DotRect{0, 0, out.width, out.height}, showCursor, paletteRgb,
                      reinterpret_cast<uint8_t*>(out.pixels.data()), out.width * 4);
}
