#include "platform/picture.h"

#include <algorithm>
#include <cstring>

#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"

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

// Pages are held column by column, so a picture row gathers one byte from
// every column: the page is turned in blocks of 8 x 8 first, and each row
// is then looked up in one sweep.
typedef uint8_t Bytes16 __attribute__((vector_size(16)));
typedef uint16_t Words8 __attribute__((vector_size(16)));
typedef uint32_t Longs4 __attribute__((vector_size(16)));
typedef uint64_t Quads2 __attribute__((vector_size(16)));

// The 8 x 8 block at column into 8 rows of screenWidth bytes at row.
void turnBlock(const uint8_t* column, uint8_t* row) {
    Bytes16 c[8];
    for (int k = 0; k < 8; ++k) {
        uint64_t eight;
        std::memcpy(&eight, column + k * screenHeight, 8);
        c[k] = reinterpret_cast<Bytes16>(Quads2{eight, 0});
    }
    Words8 pairs[4];
    for (int k = 0; k < 4; ++k)
        pairs[k] = reinterpret_cast<Words8>(__builtin_shufflevector(
            c[2 * k], c[2 * k + 1], 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
    Longs4 lowA = reinterpret_cast<Longs4>(__builtin_shufflevector(pairs[0], pairs[1], 0, 8, 1, 9, 2, 10, 3, 11));
    Longs4 highA = reinterpret_cast<Longs4>(__builtin_shufflevector(pairs[0], pairs[1], 4, 12, 5, 13, 6, 14, 7, 15));
    Longs4 lowB = reinterpret_cast<Longs4>(__builtin_shufflevector(pairs[2], pairs[3], 0, 8, 1, 9, 2, 10, 3, 11));
    Longs4 highB = reinterpret_cast<Longs4>(__builtin_shufflevector(pairs[2], pairs[3], 4, 12, 5, 13, 6, 14, 7, 15));
    Longs4 twoRows[4] = {
        __builtin_shufflevector(lowA, lowB, 0, 4, 1, 5), __builtin_shufflevector(lowA, lowB, 2, 6, 3, 7),
        __builtin_shufflevector(highA, highB, 0, 4, 1, 5), __builtin_shufflevector(highA, highB, 2, 6, 3, 7)};
    for (int k = 0; k < 4; ++k) {
        std::memcpy(row + 2 * k * screenWidth, &twoRows[k], 8);
        std::memcpy(row + (2 * k + 1) * screenWidth, reinterpret_cast<uint8_t*>(&twoRows[k]) + 8, 8);
    }
}

// Colour numbers to colours, count a multiple of 16. Where the processor
// has a byte shuffle, sixteen pixels are looked up at once; which one it
// has is found when the program starts, and since a lookup is exact, the
// picture is the same on every one.
#if defined(__GNUC__) && !defined(__clang__)
#if defined(__x86_64__)
__attribute__((target_clones("default", "ssse3", "avx2")))
#endif
void lookUpColours(const uint8_t* numbers, int count, const uint8_t channels[4][16], uint32_t* out) {
    Bytes16 channel[4];
    std::memcpy(channel, channels, sizeof channel);
    for (int i = 0; i < count; i += 16) {
        Bytes16 index;
        std::memcpy(&index, numbers + i, 16);
        index &= 15;
        Bytes16 c0 = __builtin_shuffle(channel[0], index), c1 = __builtin_shuffle(channel[1], index);
        Bytes16 c2 = __builtin_shuffle(channel[2], index), c3 = __builtin_shuffle(channel[3], index);
        Words8 low01 = reinterpret_cast<Words8>(
            __builtin_shufflevector(c0, c1, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        Words8 high01 = reinterpret_cast<Words8>(
            __builtin_shufflevector(c0, c1, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        Words8 low23 = reinterpret_cast<Words8>(
            __builtin_shufflevector(c2, c3, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23));
        Words8 high23 = reinterpret_cast<Words8>(
            __builtin_shufflevector(c2, c3, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31));
        Words8 quarter[4] = {__builtin_shufflevector(low01, low23, 0, 8, 1, 9, 2, 10, 3, 11),
                             __builtin_shufflevector(low01, low23, 4, 12, 5, 13, 6, 14, 7, 15),
                             __builtin_shufflevector(high01, high23, 0, 8, 1, 9, 2, 10, 3, 11),
                             __builtin_shufflevector(high01, high23, 4, 12, 5, 13, 6, 14, 7, 15)};
        std::memcpy(out + i, quarter, sizeof quarter);
    }
}
#else
void lookUpColours(const uint8_t* numbers, int count, const uint8_t channels[4][16], uint32_t* out) {
    for (int i = 0; i < count; ++i) {
        int n = numbers[i] & 15;
        out[i] = static_cast<uint32_t>(channels[0][n] | channels[1][n] << 8 | channels[2][n] << 16) |
                 static_cast<uint32_t>(channels[3][n]) << 24;
    }
}
#endif

// Rows are read 8 at a time, turned from the columns they are held in.
void graphicsRow(PictureRows& rows, int y, int x, int count, const uint32_t palette[16], uint32_t* out) {
    int band = y / 8;
    if (rows.band != band) {
        for (int left = 0; left < screenWidth; left += 8)
            turnBlock(visiblePixels() + pixelIndex(left, band * 8), rows.numbers + left);
        rows.band = band;
    }
    if (rows.palette != palette) {
        for (int i = 0; i < 16; ++i)
            for (int c = 0; c < 4; ++c) rows.channels[c][i] = static_cast<uint8_t>(palette[i] >> (8 * c));
        rows.palette = palette;
    }
    const uint8_t* numbers = rows.numbers + (y % 8) * screenWidth + x;
    int whole = count & ~15;
    lookUpColours(numbers, whole, rows.channels, out);
    for (int i = whole; i < count; ++i) out[i] = palette[numbers[i] & 15];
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
