// The 320 x 200 graphics screen in 16 colours with eight pages.
#pragma once
#include <cstdint>
#include <vector>

constexpr int screenWidth = 320;
constexpr int screenHeight = 200;
constexpr int pageCount = 8;
constexpr int pageSize = screenWidth * screenHeight;

struct GraphicsScreen {
    uint8_t pages[pageCount][pageSize];  // colour numbers, row-major
    int activePage = 0;
    int visiblePage = 0;
};
inline GraphicsScreen graphics;

inline uint8_t* activePixels() { return graphics.pages[graphics.activePage]; }
inline const uint8_t* visiblePixels() { return graphics.pages[graphics.visiblePage]; }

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
// Drawing on the active page, end points included, clipped to the screen.
void drawLine(int x1, int y1, int x2, int y2, int color);
void drawBox(int x1, int y1, int x2, int y2, int color);
void fillBox(int x1, int y1, int x2, int y2, int color);
// Called by the overlay and the calibration. The rectangle (corners in
// either order) must lie on the screen.
PixelBlock getBlock(int x1, int y1, int x2, int y2);
// The whole block must lie on the screen.
void putBlock(int x, int y, const PixelBlock& block, BlockOp op);

// Called after drawing on the active page: a change of what is on view
// only when that page is the one shown.
void noteActivePageChange();

// Called by printText on the graphics screen: one character replaces its
// whole 8 x 8 cell of the active page (glyph in colour, the rest 0).
void drawGraphicsChar(int row, int column, uint8_t byte, int color);
