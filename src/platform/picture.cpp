#include "platform/picture.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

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

// Whether picture row y carries the cursor's underline.
bool cursorOnRow(int y) {
    DotRect underline = cursorUnderline();
    return underline.width > 0 && y >= underline.y && y < underline.y + underline.height;
}

typedef uint32_t Longs4 __attribute__((vector_size(16)));
typedef uint32_t Longs8 __attribute__((vector_size(32)));

// Lanes of all ones where the dots of a nibble are lit, its high bit the
// leftmost, each dot once (Longs4) or twice (Longs8, the 40-column screen).
template <typename Lanes>
struct NibbleDots {
    Lanes lanes[16];
    NibbleDots() {
        constexpr int repeat = sizeof(Lanes) / 16;
        for (int n = 0; n < 16; ++n)
            for (int lane = 0; lane < 4 * repeat; ++lane)
                lanes[n][lane] = (n >> (3 - lane / repeat)) & 1 ? ~0u : 0u;
    }
};

template <typename Lanes>
const NibbleDots<Lanes> nibbleDots;

// One row of a cell, its nine dots dotWidth pixels each: four dots at a
// time, picked between black and ink by the lanes of their nibble.
template <int dotWidth>
void paintCellRow(uint16_t dots, uint32_t ink, uint32_t black, uint32_t* into) {
    using Lanes = std::conditional_t<dotWidth == 1, Longs4, Longs8>;
    const NibbleDots<Lanes>& nibbles = nibbleDots<Lanes>;
    Lanes dark = Lanes{} + black, change = (Lanes{} + ink) ^ dark;
    Lanes left = dark ^ (change & nibbles.lanes[dots >> 5 & 15]);
    Lanes middle = dark ^ (change & nibbles.lanes[dots >> 1 & 15]);
    std::memcpy(into, &left, sizeof left);
    std::memcpy(into + 4 * dotWidth, &middle, sizeof middle);
    uint32_t last = dots & 1 ? ink : black;
    for (int repeat = 0; repeat < dotWidth; ++repeat) into[8 * dotWidth + repeat] = last;
}

void gatherCells(int row, int line, int cellRows, bool cursorLine, int first, int last, TextRowCells& cells) {
    const uint8_t* chars = console.chars + cellIndex(row, 1);
    const uint8_t* colors = console.colors + cellIndex(row, 1);
    for (int column = first; column <= last; ++column) {
        cells.dots[column] = cellDotsOf(chars[column], line, cellRows);
        cells.colour[column] = colors[column] & 15;
    }
    if (cursorLine && console.cursorColumn - 1 >= first && console.cursorColumn - 1 <= last) {
        cells.dots[console.cursorColumn - 1] = 0x1FF;
        cells.colour[console.cursorColumn - 1] = console.color & 15;
    }
}

template <int dotWidth>
void paintCells(const TextRowCells& cells, int first, int last, int x, int end, const uint32_t palette[16],
                uint32_t* out) {
    constexpr int cellWidth = cellDots * dotWidth;
    uint32_t cut[cellWidth];
    for (int column = first; column <= last; ++column) {
        int left = column * cellWidth;
        // A cell cut by the edge of the row goes through cut; writing it
        // there and reading it back at once would stall the processor,
        // so whole cells go straight out.
        bool whole = left >= x && left + cellWidth <= end;
        paintCellRow<dotWidth>(cells.dots[column], palette[cells.colour[column]], palette[0],
                               whole ? out + (left - x) : cut);
        if (!whole)
            for (int d = std::max(left, x); d < std::min(left + cellWidth, end); ++d) out[d - x] = cut[d - left];
    }
}

// The dots of the cells in view are gathered first, so that painting them
// is one straight sweep.
void textRow(int y, int x, int count, bool showCursor, const uint32_t palette[16], uint32_t* out) {
    int dotWidth = textPictureWidth / (cellDots * console.columns);
    int cellWidth = cellDots * dotWidth;
    int end = x + count, first = x / cellWidth, last = (end - 1) / cellWidth;
    TextRowCells cells;
    textRowCells(y, first, last, showCursor, cells);
    if (dotWidth == 1)
        paintCells<1>(cells, first, last, x, end, palette, out);
    else
        paintCells<2>(cells, first, last, x, end, palette, out);
}

// --- graphics screen ---

// Rows are read 8 at a time, turned from the columns they are held in.
constexpr int bands = screenHeight / 8;
static_assert(bands <= 32, "a drawing's turned bands are bits of one word");
alignas(32) uint8_t turnedPage[bands][8 * screenWidth];

void graphicsRow(PictureRows& rows, int y, int x, int count, const uint32_t palette[16], uint32_t* out) {
    int band = y / 8;
    uint8_t* numbers = turnedPage[band];
    if ((rows.turnedBands >> band & 1) == 0) {
        turnBand(visiblePixels(), band, numbers);
        rows.turnedBands |= 1u << band;
    }
    if (rows.palette != palette) {
        splitPalette(palette, rows.split);
        rows.palette = palette;
    }
    lookUpColours(numbers + (y % 8) * screenWidth + x, count, rows.split, out);
}

}  // namespace

// --- the picture ---

int textCellDots() { return isText() ? textPictureWidth / console.columns : 0; }

DotRect cursorUnderline() {
    if (!isText() || !console.lineInputActive || console.cursorRow < 1 || console.cursorRow > console.rows ||
        console.cursorColumn < 1 || console.cursorColumn > console.columns)
        return DotRect{};
    int cellRows = textPictureHeight / console.rows, cellWidth = textCellDots();
    int firstLine = 14 * cellRows / 16, lastLine = 15 * cellRows / 16;
    return DotRect{(console.cursorColumn - 1) * cellWidth, (console.cursorRow - 1) * cellRows + firstLine, cellWidth,
                   lastLine - firstLine + 1};
}

void textRowCells(int y, int first, int last, bool showCursor, TextRowCells& cells) {
    int cellRows = textPictureHeight / console.rows;
    int row = y / cellRows + 1, line = y % cellRows;
    gatherCells(row, line, cellRows, showCursor && cursorOnRow(y), first, last, cells);
}

int pictureWidth() { return isText() ? textPictureWidth : screenWidth; }

int pictureHeight() { return isText() ? textPictureHeight : screenHeight; }

void pictureRow(PictureRows& rows, int y, int x, int count, bool showCursor, const uint32_t palette[16],
                uint32_t* out) {
    if (isText())
        textRow(y, x, count, showCursor, palette, out);
    else
        graphicsRow(rows, y, x, count, palette, out);
}

void renderPictureArea(PictureRows& rows, const DotRect& area, bool showCursor, const uint32_t palette[16],
                       uint8_t* pixels, int pitch) {
    for (int y = 0; y < area.height; ++y)
        pictureRow(rows, area.y + y, area.x, area.width, showCursor, palette,
                   reinterpret_cast<uint32_t*>(pixels + y * pitch));
}

void renderScreen(Picture& out, bool showCursor) {
    out.width = pictureWidth();
    out.height = pictureHeight();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    PictureRows rows;
    renderPictureArea(rows, DotRect{0, 0, out.width, out.height}, showCursor, paletteRgb,
                      reinterpret_cast<uint8_t*>(out.pixels.data()), out.width * 4);
}
