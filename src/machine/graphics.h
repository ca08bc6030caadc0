// The 320 x 200 graphics screen in 16 colours with eight pages.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/console.h"

constexpr int pixelIndex(int x, int y) { return x * screenHeight + y; }
inline uint8_t* activePixels() { return machine.graphics.pages[machine.graphics.activePage]; }
inline const uint8_t* visiblePixels() { return machine.graphics.pages[machine.graphics.visiblePage]; }
inline uint8_t& pagePixel(int page, int x, int y) { return machine.graphics.pages[page][pixelIndex(x, y)]; }
// Called by the recorder, the picture and the tests: a copy of a page in
// reading order, row after row (index y * 320 + x).
std::vector<uint8_t> pageRows(int page);

// A captured rectangle. Its storage follows the planar size rule of the
// graphics adapter: 4 + h * 4 * ceil(w / 8) bytes (a header of width and
// height, then four bit planes per row).
struct PixelBlock {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
};
enum class BlockOp { Or, Xor };

// Size in bytes of a block of w x h pixels.
int pixelBlockBytes(int width, int height);

// Called by the view set-up: the graphics screen, all pages cleared,
// cursor home, colour 15. Pages 0..7.
void setGraphicsMode(int activePage, int visiblePage);
// Called by the frame cycle and the calibration.
void setPages(int activePage, int visiblePage);
// Called by the frame cycle: the whole page source onto destination.
void copyPage(int source, int destination);
// Fills count >= 1 bytes. The runs of a column are short (at most 200
// bytes) and many, so they are stored in overlapping pieces of 16, 8 or 4
// bytes rather than through memset, whose start-up costs more than a run.
inline void fillRun(uint8_t* at, int count, uint8_t value) {
    typedef uint8_t Chunk __attribute__((vector_size(16), aligned(1)));
    uint64_t eight = 0x0101010101010101u * value;
    if (count >= 16) {
        Chunk chunk = {};
        chunk += value;
        uint8_t* last = at + count - 16;
        for (; at < last; at += 16) *reinterpret_cast<Chunk*>(at) = chunk;
        *reinterpret_cast<Chunk*>(last) = chunk;
    } else if (count >= 8) {
        std::memcpy(at, &eight, 8);
        std::memcpy(at + count - 8, &eight, 8);
    } else if (count >= 4) {
        std::memcpy(at, &eight, 4);
        std::memcpy(at + count - 4, &eight, 4);
    } else {
        at[0] = value;
        at[count / 2] = value;
        at[count - 1] = value;
    }
}

// Copies count >= 0 bytes between two pages, in overlapping pieces as
// fillRun stores them, for the same reason.
inline void copyRun(uint8_t* at, const uint8_t* from, int count) {
    auto copyPiece = [&](int offset, auto piece) {
        std::memcpy(&piece, from + offset, sizeof piece);
        std::memcpy(at + offset, &piece, sizeof piece);
    };
    typedef uint8_t Chunk __attribute__((vector_size(16)));
    if (count >= 16) {
        for (int offset = 0; offset < count - 16; offset += 16) copyPiece(offset, Chunk{});
        copyPiece(count - 16, Chunk{});
    } else if (count >= 8) {
        copyPiece(0, uint64_t{});
        copyPiece(count - 8, uint64_t{});
    } else if (count >= 4) {
        copyPiece(0, uint32_t{});
        copyPiece(count - 4, uint32_t{});
    } else if (count > 0) {
        at[0] = from[0];
        at[count / 2] = from[count / 2];
        at[count - 1] = from[count - 1];
    }
}

// Called after drawing on the active page: a change of what is on view
// only when that page is the one shown.
inline void noteActivePageChange() {
    if (machine.graphics.activePage == machine.graphics.visiblePage) markDisplayChanged();
}

// Called by drawLine, drawBox and fillBox: rows y1 .. y2 (either order) of
// column x on the active page, clipped to the screen; x must lie on it.
inline void fillColumn(int x, int y1, int y2, uint8_t color) {
    int top = std::max(std::min(y1, y2), 0);
    int bottom = std::min(std::max(y1, y2), screenHeight - 1);
    if (top <= bottom) fillRun(activePixels() + pixelIndex(x, top), bottom - top + 1, color);
}

// Drawing on the active page, end points included, clipped to the screen.
//
// Called by drawLine for the lines it does not fill itself: slanted and
// horizontal ones, those off the screen, and a colour out of range (the
// platform error).
void drawAnyLine(int x1, int y1, int x2, int y2, int color);
// Called by the ray caster for every piece of every column, and by the
// calibration: a vertical line is one contiguous run of a column, filled
// here without a call.
inline void drawLine(int x1, int y1, int x2, int y2, int color) {
    if (x1 != x2 || static_cast<unsigned>(x1) >= screenWidth || static_cast<unsigned>(color) > 15) {
        drawAnyLine(x1, y1, x2, y2, color);
        return;
    }
    fillColumn(x1, y1, y2, static_cast<uint8_t>(color));
    noteActivePageChange();
}
void drawBox(int x1, int y1, int x2, int y2, int color);
void fillBox(int x1, int y1, int x2, int y2, int color);
// Called by the overlay and the calibration. The rectangle (corners in
// either order) must lie on the screen.
PixelBlock getBlock(int x1, int y1, int x2, int y2);
// The whole block must lie on the screen.
void putBlock(int x, int y, const PixelBlock& block, BlockOp op);

// Called by printText on the graphics screen: one character replaces its
// whole 8 x 8 cell of the active page (glyph in colour, the rest 0).
void drawGraphicsChar(int row, int column, uint8_t byte, int color);
