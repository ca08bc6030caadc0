#include "display/picture.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "machine/console.h"
#include "machine/font.h"
#include "machine/graphics.h"
#include "display/page_rows.h"

namespace {

constexpr int cellDots = 9;

bool isText() { return machine.console.kind == ScreenKind::Text; }

// --- text screens ---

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
            for (int lane = 0; lane < 4 * repeat; ++lane) lanes[n][lane] = (n >> (3 - lane / repeat)) & 1 ? ~0u : 0u;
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

// The 8 x 8 glyphs as the nine-dot rows of their cells, held as the 9 x 16
// cells are, so that both are read alike.
struct NineDotGlyphs {
    uint16_t rows[256][8];
    NineDotGlyphs() {
        for (int byte = 0; byte < 256; ++byte)
            for (int line = 0; line < 8; ++line)
                rows[byte][line] = nineDotRow(static_cast<uint8_t>(byte), glyphs.cga[byte][line]);
    }
};
const NineDotGlyphs eightRowGlyphs;

// Row line of byte's glyph at [byte * cellRows + line].
const uint16_t* glyphRowsOf(int cellRows) { return cellRows == 16 ? &glyphs.vga[0][0] : &eightRowGlyphs.rows[0][0]; }

uint16_t cursorLook() { return cellLook(0x1FF, machine.console.color & 15); }

// Whether the cursor stands among the cells first .. last (from 0) of its row.
bool cursorAmong(int first, int last) {
    return machine.console.cursorColumn - 1 >= first && machine.console.cursorColumn - 1 <= last;
}

void gatherCells(int row, int line, int cellRows, bool cursorLine, int first, int last, uint16_t* looks) {
    const uint8_t* chars = machine.console.chars + cellIndex(row, 1);
    const uint8_t* colors = machine.console.colors + cellIndex(row, 1);
    const uint16_t* rows = glyphRowsOf(cellRows) + line;
    for (int column = first; column <= last; ++column)
        looks[column] = cellLook(rows[chars[column] * cellRows], colors[column] & 15);
    if (cursorLine && cursorAmong(first, last)) looks[machine.console.cursorColumn - 1] = cursorLook();
}

typedef uint16_t Words8 __attribute__((vector_size(16)));
typedef uint64_t Quads2 __attribute__((vector_size(16)));

// Eight cells turned to eight of their dot rows: v[c] holds cell c's looks
// for eight dot rows, and ends as the eight cells' looks for dot row c.
void turnEightCells(Words8 v[8]) {
    Words8 t[8];
    for (int k = 0; k < 4; ++k) {
        t[2 * k] = __builtin_shufflevector(v[2 * k], v[2 * k + 1], 0, 8, 1, 9, 2, 10, 3, 11);
        t[2 * k + 1] = __builtin_shufflevector(v[2 * k], v[2 * k + 1], 4, 12, 5, 13, 6, 14, 7, 15);
    }
    Longs4 u[8];
    for (int half = 0; half < 2; ++half)
        for (int k = 0; k < 2; ++k) {
            Longs4 a = (Longs4)t[4 * half + k], b = (Longs4)t[4 * half + k + 2];
            u[4 * half + 2 * k] = __builtin_shufflevector(a, b, 0, 4, 1, 5);
            u[4 * half + 2 * k + 1] = __builtin_shufflevector(a, b, 2, 6, 3, 7);
        }
    for (int k = 0; k < 4; ++k) {
        Quads2 a = (Quads2)u[k], b = (Quads2)u[k + 4];
        v[2 * k] = (Words8)__builtin_shufflevector(a, b, 0, 2);
        v[2 * k + 1] = (Words8)__builtin_shufflevector(a, b, 1, 3);
    }
}

// Each cell's glyph read once for all its dot rows: eight cells at a time,
// turned from cells to dot rows, and the last few one by one.
template <int cellRows>
unsigned gatherTextRow(const uint8_t* chars, const uint8_t* colors, int first, int last, TextRowLooks& out) {
    const uint16_t* table = glyphRowsOf(cellRows);
    unsigned colours = 0;
    int column = first;
    for (; column + 8 <= last + 1; column += 8)
        for (int part = 0; part < cellRows / 8; ++part) {
            Words8 v[8];
            for (int c = 0; c < 8; ++c) {
                int colour = colors[column + c] & 15;
                colours |= 1u << colour;
                std::memcpy(&v[c], table + chars[column + c] * cellRows + 8 * part, sizeof v[c]);
                v[c] |= cellLook(0, colour);
            }
            turnEightCells(v);
            for (int line = 0; line < 8; ++line)
                std::memcpy(&out.looks[8 * part + line][column], &v[line], sizeof v[line]);
        }
    for (; column <= last; ++column) {
        const uint16_t* glyph = table + chars[column] * cellRows;
        int colour = colors[column] & 15;
        colours |= 1u << colour;
        for (int line = 0; line < cellRows; ++line) out.looks[line][column] = cellLook(glyph[line], colour);
    }
    return colours;
}

template <int dotWidth>
void paintCells(const uint16_t* looks, int first, int last, int x, int end, const uint32_t palette[16], uint32_t* out) {
    constexpr int cellWidth = cellDots * dotWidth;
    uint32_t cut[cellWidth];
    for (int column = first; column <= last; ++column) {
        int left = column * cellWidth;
        // A cell cut by the edge of the row goes through cut; writing it
        // there and reading it back at once would stall the processor,
        // so whole cells go straight out.
        bool whole = left >= x && left + cellWidth <= end;
        int look = looks[column];
        paintCellRow<dotWidth>(static_cast<uint16_t>(look & 0x1FF), palette[look >> 9], palette[0],
                               whole ? out + (left - x) : cut);
        if (!whole)
            for (int d = std::max(left, x); d < std::min(left + cellWidth, end); ++d) out[d - x] = cut[d - left];
    }
}

// The dots of the cells in view are gathered first, so that painting them
// is one straight sweep.
void textRow(int y, int x, int count, bool showCursor, const uint32_t palette[16], uint32_t* out) {
    int dotWidth = textPictureWidth / (cellDots * machine.console.columns);
    int cellWidth = cellDots * dotWidth;
    int end = x + count, first = x / cellWidth, last = (end - 1) / cellWidth;
    int cellRows = textCellRows();
    uint16_t looks[80];
    gatherCells(y / cellRows + 1, y % cellRows, cellRows, showCursor && cursorOnRow(y), first, last, looks);
    if (dotWidth == 1)
        paintCells<1>(looks, first, last, x, end, palette, out);
    else
        paintCells<2>(looks, first, last, x, end, palette, out);
}

// --- graphics screen ---

// Rows are read 8 at a time, turned from the columns they are held in.
constexpr int bands = screenHeight / 8;
static_assert(std::size(PictureRows{}.turnedBlocks) == bands);
static_assert(screenWidth % turnBlockColumns == 0 && screenWidth / turnBlockColumns <= 16,
              "a band's turned blocks are bits of one word");
alignas(32) uint8_t turnedPage[bands][8 * screenWidth];

// The blocks of the row's dots turned where they are not yet: those
// between the first and the last missing one at once, as the areas of one
// band seldom leave a block out between them.
void turnBlocksOf(PictureRows& rows, int band, int x, int count, uint8_t* numbers) {
    int first = x / turnBlockColumns, last = (x + count - 1) / turnBlockColumns;
    unsigned wanted = (2u << last) - (1u << first);
    unsigned missing = wanted & ~static_cast<unsigned>(rows.turnedBlocks[band]);
    if (missing == 0) return;
    turnBandColumns(visiblePixels(), band, std::countr_zero(missing) * turnBlockColumns,
                    std::bit_width(missing) * turnBlockColumns, numbers);
    rows.turnedBlocks[band] = static_cast<uint16_t>(rows.turnedBlocks[band] | wanted);
}

void splitOnce(PictureRows& rows, const uint32_t palette[16]) {
    if (rows.palette == palette) return;
    splitPalette(palette, rows.split);
    rows.palette = palette;
}

void graphicsRow(PictureRows& rows, int y, int x, int count, const uint32_t palette[16], uint32_t* out) {
    if (count <= 0) return;
    int band = y / 8;
    uint8_t* numbers = turnedPage[band];
    turnBlocksOf(rows, band, x, count, numbers);
    splitOnce(rows, palette);
    lookUpColours(numbers + (y % 8) * screenWidth + x, count, rows.split, out);
}

// An area band by band: changed areas are often a tile or two wide, where
// what is asked of each row costs as much as its few dots.
void graphicsArea(PictureRows& rows, const DotRect& area, const uint32_t palette[16], uint8_t* pixels, int pitch) {
    if (area.width <= 0) return;
    splitOnce(rows, palette);
    for (int y = area.y, end = area.y + area.height; y < end;) {
        int band = y / 8, bandEnd = std::min(end, 8 * band + 8);
        turnBlocksOf(rows, band, area.x, area.width, turnedPage[band]);
        lookUpColourRows(turnedPage[band] + (y % 8) * screenWidth + area.x, screenWidth, area.width, bandEnd - y,
                         rows.split, pixels + (y - area.y) * pitch, pitch);
        y = bandEnd;
    }
}

}  // namespace

// --- the picture ---

int textCellDots() { return isText() ? textPictureWidth / machine.console.columns : 0; }

DotRect cursorUnderline() {
    if (!isText() || !machine.console.lineInputActive || machine.console.cursorRow < 1 ||
        machine.console.cursorRow > machine.console.rows || machine.console.cursorColumn < 1 ||
        machine.console.cursorColumn > machine.console.columns)
        return DotRect{};
    int cellRows = textCellRows(), cellWidth = textCellDots();
    int firstLine = 14 * cellRows / 16, lastLine = 15 * cellRows / 16;
    return DotRect{(machine.console.cursorColumn - 1) * cellWidth,
                   (machine.console.cursorRow - 1) * cellRows + firstLine, cellWidth, lastLine - firstLine + 1};
}

int textCellRows() { return isText() ? textPictureHeight / machine.console.rows : 0; }

void textRowLooks(int row, int first, int last, bool showCursor, TextRowLooks& out) {
    int cellRows = textCellRows();
    const uint8_t* chars = machine.console.chars + cellIndex(row + 1, 1);
    const uint8_t* colors = machine.console.colors + cellIndex(row + 1, 1);
    unsigned colours = cellRows == 16 ? gatherTextRow<16>(chars, colors, first, last, out)
                                      : gatherTextRow<8>(chars, colors, first, last, out);
    DotRect underline = cursorUnderline();
    if (showCursor && underline.width > 0 && machine.console.cursorRow - 1 == row && cursorAmong(first, last)) {
        for (int y = underline.y; y < underline.y + underline.height; ++y)
            out.looks[y % cellRows][machine.console.cursorColumn - 1] = cursorLook();
        colours |= 1u << (machine.console.color & 15);
    }
    out.colours = static_cast<uint16_t>(colours);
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
    if (!isText()) {
        graphicsArea(rows, area, palette, pixels, pitch);
        return;
    }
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
