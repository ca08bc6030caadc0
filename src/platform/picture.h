// Turning the current screen into the picture the player sees.
#pragma once
#include <cstdint>
#include <vector>

// The 16 colours as 0xRRGGBB.
extern const uint32_t paletteRgb[16];

struct Picture {
    int width = 0;   // 720 for text screens, 320 for the graphics screen
    int height = 0;  // 400 or 200
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major
};

// Called by the hosts when they show the screen: text screens as 720 x 400
// dots (9 x 16 cells, doubled in width at 40 columns, 9 x 8 cells at 50
// rows), the graphics screen as its visible 320 x 200 page. With
// showCursor, the line-input cursor is drawn as the VGA underline.
void renderScreen(Picture& out, bool showCursor);
