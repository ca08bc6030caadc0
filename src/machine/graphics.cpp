#include "machine/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The console and the graphics screen include each other on purpose: they
// are one screen, whose text the console draws into the pages and whose
// switch to graphics starts the console's 40 x 25 grid.
#include "machine/console.h"
#include "machine/font.h"
#include "machine/outside.h"
#include "machine/machine_error.h"

// --- limits ---

namespace {

constexpr int colorCount = 16;
constexpr int planeCount = 4;
constexpr int blockHeaderBytes = 4;

void checkPage(int page) {
    if (page < 0 || page >= pageCount) illegalFunctionCall();
}

void checkColor(int color) {
    if (color < 0 || color >= colorCount) illegalFunctionCall();
}

bool onScreen(int x, int y) { return x >= 0 && x < screenWidth && y >= 0 && y < screenHeight; }

int bytesPerPlaneRow(int width) { return (width + 7) / 8; }

}  // namespace

int pixelBlockBytes(int width, int height) { return blockHeaderBytes + height * planeCount * bytesPerPlaneRow(width); }

// --- pages ---

void setGraphicsMode(int activePage, int visiblePage) {
    checkPage(activePage);
    checkPage(visiblePage);
    noteScreenWillChange();
    std::memset(machine.graphics.pages, 0, sizeof machine.graphics.pages);
    machine.graphics.activePage = activePage;
    machine.graphics.visiblePage = visiblePage;
    // Text on the graphics screen in white.
    startScreen(ScreenKind::Graphics, screenWidth / graphicsCellSize, screenHeight / graphicsCellSize, 15);
    presentOnHost();
}

void setPages(int activePage, int visiblePage) {
    checkPage(activePage);
    checkPage(visiblePage);
    bool shown = visiblePage != machine.graphics.visiblePage;
    if (shown) noteScreenWillChange();
    machine.graphics.activePage = activePage;
    machine.graphics.visiblePage = visiblePage;
    if (shown) {
        markDisplayChanged();
        presentOnHost();
        tapFrameShown();
    }
}

void copyPage(int source, int destination) {
    checkPage(source);
    checkPage(destination);
    if (source == destination) return;
    std::memcpy(machine.graphics.pages[destination], machine.graphics.pages[source], pageSize);
    if (destination == machine.graphics.visiblePage) markDisplayChanged();
}

std::vector<uint8_t> pageRows(int page) {
    checkPage(page);
    std::vector<uint8_t> rows(pageSize);
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) rows[y * screenWidth + x] = pagePixel(page, x, y);
    return rows;
}

// --- lines and boxes ---

namespace {

bool onScreenColumn(int x) { return x >= 0 && x < screenWidth; }

void drawHorizontalSpan(int x1, int x2, int y, uint8_t color) {
    if (y < 0 || y >= screenHeight) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, screenWidth - 1);
    if (x1 > x2) return;
    uint8_t* pixel = activePixels() + pixelIndex(x1, y);
    for (int x = x1; x <= x2; ++x, pixel += screenHeight) *pixel = color;
}

// Kept simple: the whole line is stepped through, and only the pixels that
// fall on the screen are set, so a clipped line has exactly the pixels of
// the unclipped one.
void drawSlantedLine(int x1, int y1, int x2, int y2, uint8_t color) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    uint8_t* pixels = activePixels();
    for (;;) {
        if (onScreen(x1, y1)) pixels[pixelIndex(x1, y1)] = color;
        if (x1 == x2 && y1 == y2) return;
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

}  // namespace

void drawAnyLine(int x1, int y1, int x2, int y2, int color) {
    checkColor(color);
    uint8_t c = static_cast<uint8_t>(color);
    // drawLine fills every vertical line on the screen itself, so one that
    // comes here lies wholly off it.
    if (x1 != x2) {
        if (y1 == y2)
            drawHorizontalSpan(x1, x2, y1, c);
        else
            drawSlantedLine(x1, y1, x2, y2, c);
    }
    noteActivePageChange();
}

void drawBox(int x1, int y1, int x2, int y2, int color) {
    checkColor(color);
    uint8_t c = static_cast<uint8_t>(color);
    drawHorizontalSpan(x1, x2, y1, c);
    drawHorizontalSpan(x1, x2, y2, c);
    if (onScreenColumn(x1)) fillColumn(x1, y1, y2, c);
    if (onScreenColumn(x2)) fillColumn(x2, y1, y2, c);
    noteActivePageChange();
}

void fillBox(int x1, int y1, int x2, int y2, int color) {
    checkColor(color);
    uint8_t c = static_cast<uint8_t>(color);
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, screenWidth - 1);
    for (int x = x1; x <= x2; ++x) fillColumn(x, y1, y2, c);
    noteActivePageChange();
}

// --- pixel blocks ---

// A block is stored as the planar adapter keeps it: the header words width
// and height (low byte first), then every pixel row as four bit planes,
// plane 0 (colour bit 0) first, the leftmost pixel in bit 7 of each byte.
PixelBlock getBlock(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (!onScreen(x1, y1) || !onScreen(x2, y2)) illegalFunctionCall();
    PixelBlock block;
    block.width = x2 - x1 + 1;
    block.height = y2 - y1 + 1;
    block.bytes.assign(pixelBlockBytes(block.width, block.height), 0);
    block.bytes[0] = static_cast<uint8_t>(block.width);
    block.bytes[1] = static_cast<uint8_t>(block.width >> 8);
    block.bytes[2] = static_cast<uint8_t>(block.height);
    block.bytes[3] = static_cast<uint8_t>(block.height >> 8);
    int planeBytes = bytesPerPlaneRow(block.width);
    const uint8_t* page = activePixels();
    for (int row = 0; row < block.height; ++row) {
        uint8_t* planes = block.bytes.data() + blockHeaderBytes + row * planeCount * planeBytes;
        for (int column = 0; column < block.width; ++column) {
            uint8_t mask = static_cast<uint8_t>(0x80 >> (column % 8));
            uint8_t source = page[pixelIndex(x1 + column, y1 + row)];
            for (int plane = 0; plane < planeCount; ++plane)
                if (source & (1 << plane)) planes[plane * planeBytes + column / 8] |= mask;
        }
    }
    return block;
}

void putBlock(int x, int y, const PixelBlock& block, BlockOp op) {
    if (block.width < 0 || block.height < 0) illegalFunctionCall();
    if (static_cast<int>(block.bytes.size()) < pixelBlockBytes(block.width, block.height)) illegalFunctionCall();
    if (block.width == 0 || block.height == 0) return;
    if (!onScreen(x, y) || !onScreen(x + block.width - 1, y + block.height - 1)) illegalFunctionCall();
    int planeBytes = bytesPerPlaneRow(block.width);
    uint8_t* page = activePixels();
    for (int row = 0; row < block.height; ++row) {
        const uint8_t* planes = block.bytes.data() + blockHeaderBytes + row * planeCount * planeBytes;
        for (int column = 0; column < block.width; ++column) {
            uint8_t mask = static_cast<uint8_t>(0x80 >> (column % 8));
            uint8_t value = 0;
            for (int plane = 0; plane < planeCount; ++plane)
                if (planes[plane * planeBytes + column / 8] & mask) value |= static_cast<uint8_t>(1 << plane);
            uint8_t& target = page[pixelIndex(x + column, y + row)];
            target = op == BlockOp::Or ? (target | value) : (target ^ value);
        }
    }
    noteActivePageChange();
}

// --- text ---

void drawGraphicsChar(int row, int column, uint8_t byte, int color) {
    checkColor(color);
    if (row < 1 || row > screenHeight / graphicsCellSize || column < 1 || column > screenWidth / graphicsCellSize)
        illegalFunctionCall();
    uint8_t foreground = static_cast<uint8_t>(color);
    uint8_t* page = activePixels();
    int left = (column - 1) * graphicsCellSize, top = (row - 1) * graphicsCellSize;
    for (int line = 0; line < graphicsCellSize; ++line) {
        uint8_t bits = glyphs.cga[byte][line];
        for (int dot = 0; dot < graphicsCellSize; ++dot)
            page[pixelIndex(left + dot, top + line)] = (bits & (0x80 >> dot)) ? foreground : 0;
    }
    noteActivePageChange();
}
