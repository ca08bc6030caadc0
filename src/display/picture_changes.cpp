#include "display/picture_changes.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// --- from changed cells to areas ---

// Which cells of a grid over the picture changed: text cells, or tiles of
// the graphics page.
struct ChangeGrid {
    int rows = 0, columns = 0;
    int cellWidth = 0, cellHeight = 0;  // in dots
    bool changed[80 * 50];
    bool at(int row, int column) const { return changed[row * columns + column]; }
};

// The first of cells from .. end - 1 that is changed (or unchanged), else
// end: a whole row at once, as most rows are all one or the other.
int runEdge(const bool* cells, int from, int end, bool changed) {
    const void* found = std::memchr(cells + from, changed ? 1 : 0, static_cast<size_t>(end - from));
    return found ? static_cast<int>(static_cast<const bool*>(found) - cells) : end;
}

// Runs of changed cells along each row, and rows below one another with
// the same run as one area. With merged, each row's changes count as one
// run from the first to the last.
int areasOf(const ChangeGrid& grid, bool merged, DotRect areas[maxChangedAreas]) {
    struct Open {
        int first, last, top;
        bool extended;
    } open[80];
    int openCount = 0, count = 0;
    auto close = [&](const Open& o, int bottom) {
        if (count < maxChangedAreas)
            areas[count] = DotRect{o.first * grid.cellWidth, o.top * grid.cellHeight,
                                   (o.last - o.first + 1) * grid.cellWidth, (bottom - o.top) * grid.cellHeight};
        ++count;
    };
    for (int row = 0; row <= grid.rows; ++row) {
        for (int k = 0; k < openCount; ++k) open[k].extended = false;
        Open runs[80];
        int runCount = 0;
        const bool* cells = grid.changed + row * grid.columns;
        for (int column = 0; row < grid.rows && column < grid.columns;) {
            column = runEdge(cells, column, grid.columns, true);
            if (column == grid.columns) break;
            int first = column;
            column = runEdge(cells, column, grid.columns, false);
            if (merged && runCount > 0)
                runs[0].last = column - 1;
            else
                runs[runCount++] = Open{first, column - 1, row, false};
        }
        for (int r = 0; r < runCount; ++r)
            for (int k = 0; k < openCount; ++k)
                if (!open[k].extended && open[k].first == runs[r].first && open[k].last == runs[r].last) {
                    open[k].extended = runs[r].extended = true;
                    break;
                }
        int kept = 0;
        for (int k = 0; k < openCount; ++k) {
            if (open[k].extended)
                open[kept++] = open[k];
            else
                close(open[k], row);
        }
        for (int r = 0; r < runCount; ++r)
            if (!runs[r].extended) open[kept++] = runs[r];
        openCount = kept;
    }
    return count;
}

// Few areas in the end: the runs as they are when they fit, else one run
// a row, else the bounding box of all.
int fewAreas(const ChangeGrid& grid, DotRect areas[maxChangedAreas]) {
    int count = areasOf(grid, false, areas);
    if (count <= maxChangedAreas) return count;
    count = areasOf(grid, true, areas);
    if (count <= maxChangedAreas) return count;
    int left = grid.columns, right = -1, top = grid.rows, bottom = -1;
    for (int row = 0; row < grid.rows; ++row)
        for (int column = 0; column < grid.columns; ++column)
            if (grid.at(row, column)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = row;
            }
    areas[0] = DotRect{left * grid.cellWidth, top * grid.cellHeight, (right - left + 1) * grid.cellWidth,
                       (bottom - top + 1) * grid.cellHeight};
    return 1;
}

// --- text screens ---

// Where the cursor underline is drawn now; row 0 when nowhere.
void cursorNow(bool showCursor, int& row, int& column, int& colour) {
    bool drawn = showCursor && cursorUnderline().width > 0;
    row = drawn ? machine.console.cursorRow : 0;
    column = drawn ? machine.console.cursorColumn : 0;
    colour = drawn ? machine.console.color & 15 : 0;
}

int textChanges(ShownScreen& shown, bool showCursor, DotRect areas[maxChangedAreas]) {
    static ChangeGrid grid;
    grid.rows = machine.console.rows;
    grid.columns = machine.console.columns;
    grid.cellWidth = textPictureWidth / machine.console.columns;
    grid.cellHeight = textPictureHeight / machine.console.rows;
    int cells = machine.console.rows * machine.console.columns;
    for (int cell = 0; cell < cells; ++cell)
        grid.changed[cell] =
            shown.chars[cell] != machine.console.chars[cell] || shown.colors[cell] != machine.console.colors[cell];
    int row, column, colour;
    cursorNow(showCursor, row, column, colour);
    if (row != shown.cursorRow || column != shown.cursorColumn || colour != shown.cursorColor) {
        if (row > 0) grid.changed[cellIndex(row, column)] = true;
        if (shown.cursorRow > 0) grid.changed[cellIndex(shown.cursorRow, shown.cursorColumn)] = true;
    }
    std::memcpy(shown.chars, machine.console.chars, sizeof shown.chars);
    std::memcpy(shown.colors, machine.console.colors, sizeof shown.colors);
    shown.cursorRow = row;
    shown.cursorColumn = column;
    shown.cursorColor = colour;
    return fewAreas(grid, areas);
}

// --- the graphics screen ---

// Tiles of 8 x 8 pixels: a frame of the walk, even one that turns, changes
// only the tiles its walls' edges cross, a tenth or so of them, and the
// calibration screen only where its cross moves.
constexpr int tileSize = 8;
static_assert(tileSize == sizeof(uint64_t), "a tile's column is compared as one word");
constexpr int tilesDown = screenHeight / tileSize;

// A tile's column of 8 pixels as one word.
uint64_t tileWord(const uint8_t* column, int tile) {
    uint64_t word;
    std::memcpy(&word, column + tile * tileSize, tileSize);
    return word;
}

// Two tiles' columns, one above the other, as one vector.
typedef uint64_t TilePair __attribute__((vector_size(2 * tileSize)));
constexpr int pairsDown = tilesDown / 2;
static_assert(tilesDown == 2 * pairsDown + 1, "one tile below the pairs");

TilePair tilePair(const uint8_t* column, int pair) {
    TilePair words;
    std::memcpy(&words, column + pair * sizeof words, sizeof words);
    return words;
}

// The tiles of one column of tiles that differ from the shown ones, as
// bits (bit t: tile t from the top), and shown brought up to date. Two
// tiles, one above the other, are compared at once across all the tile
// column's page columns before the next two: the browser runs that well
// faster than a whole page column at a time, which keeps a dozen vectors
// of differences. Never byte by byte, as the browser's memcmp goes: a
// whole page of that costs more than the frame's own drawing. Only the
// tiles that differ are copied, a tenth or so of them in a frame of the
// walk.
uint32_t changedTiles(const uint8_t* now, uint8_t* before) {
    uint32_t tiles = 0;
    for (int pair = 0; pair < pairsDown; ++pair) {
        TilePair differing = {};
        for (int x = 0; x < tileSize; ++x)
            differing |= tilePair(now + x * screenHeight, pair) ^ tilePair(before + x * screenHeight, pair);
        tiles |= (differing[0] != 0 ? 1u : 0u) << 2 * pair | (differing[1] != 0 ? 2u : 0u) << 2 * pair;
    }
    uint64_t lowest = 0;
    for (int x = 0; x < tileSize; ++x)
        lowest |= tileWord(now + x * screenHeight, tilesDown - 1) ^ tileWord(before + x * screenHeight, tilesDown - 1);
    if (lowest != 0) tiles |= 1u << (tilesDown - 1);
    for (uint32_t left = tiles; left != 0; left &= left - 1) {
        int offset = std::countr_zero(left) * tileSize;
        for (int x = 0; x < tileSize; ++x)
            std::memcpy(before + x * screenHeight + offset, now + x * screenHeight + offset, tileSize);
    }
    return tiles;
}

int pageChanges(ShownScreen& shown, DotRect areas[maxChangedAreas]) {
    static ChangeGrid grid;
    grid.rows = tilesDown;
    grid.columns = screenWidth / tileSize;
    grid.cellWidth = grid.cellHeight = tileSize;
    std::memset(grid.changed, 0, sizeof grid.changed);
    const uint8_t* page = visiblePixels();
    uint32_t any = 0;
    for (int column = 0; column < grid.columns; ++column) {
        uint32_t tiles =
            changedTiles(page + pixelIndex(column * tileSize, 0), shown.page + pixelIndex(column * tileSize, 0));
        any |= tiles;
        for (; tiles != 0; tiles &= tiles - 1) grid.changed[std::countr_zero(tiles) * grid.columns + column] = true;
    }
    if (any == 0) return 0;
    return fewAreas(grid, areas);
}

}  // namespace

int changedAreas(ShownScreen& shown, bool showCursor, DotRect areas[maxChangedAreas]) {
    bool sameScreen = shown.valid && shown.kind == machine.console.kind && shown.columns == machine.console.columns &&
                      shown.rows == machine.console.rows;
    if (!sameScreen) {
        // Everything is drawn; the comparisons below only bring shown up
        // to date.
        std::memset(shown.chars, 0xFF, sizeof shown.chars);
        shown.cursorRow = -1;
        std::memset(shown.page, 0xFF, sizeof shown.page);
    }
    int count =
        machine.console.kind == ScreenKind::Text ? textChanges(shown, showCursor, areas) : pageChanges(shown, areas);
    if (!sameScreen) {
        areas[0] = DotRect{0, 0, pictureWidth(), pictureHeight()};
        count = 1;
    }
    shown.valid = true;
    shown.kind = machine.console.kind;
    shown.columns = machine.console.columns;
    shown.rows = machine.console.rows;
    return count;
}
