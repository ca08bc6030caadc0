#include "display/picture_changes.h"

#include <algorithm>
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

// Whether a page column differs from the shown one, word by word: the
// browser's memcmp goes byte by byte, and a whole page of it costs more
// than the frame's own drawing.
bool columnDiffers(const uint8_t* now, const uint8_t* before) {
    uint64_t differing = 0;
    for (int tile = 0; tile < tilesDown; ++tile) differing |= tileWord(now, tile) ^ tileWord(before, tile);
    return differing != 0;
}

int pageChanges(ShownScreen& shown, DotRect areas[maxChangedAreas]) {
    static ChangeGrid grid;
    grid.rows = tilesDown;
    grid.columns = screenWidth / tileSize;
    grid.cellWidth = grid.cellHeight = tileSize;
    std::memset(grid.changed, 0, sizeof grid.changed);
    const uint8_t* page = visiblePixels();
    bool any = false;
    for (int x = 0; x < screenWidth; ++x) {
        const uint8_t* now = page + pixelIndex(x, 0);
        const uint8_t* before = shown.page + pixelIndex(x, 0);
        if (!columnDiffers(now, before)) continue;
        any = true;
        for (int tile = 0; tile < grid.rows; ++tile)
            if (tileWord(now, tile) != tileWord(before, tile)) grid.changed[tile * grid.columns + x / tileSize] = true;
    }
    if (!any) return 0;
    std::memcpy(shown.page, page, pageSize);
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
