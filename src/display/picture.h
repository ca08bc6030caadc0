// Turning the current screen into the picture the player sees.
#pragma once
#include <cstdint>
#include <vector>

#include "display/palette_bytes.h"
#include "machine/machine_state.h"
#include "machine/palette.h"

struct Picture {
    int width = 0;                 // 720 for text screens, 320 for the graphics screen
    int height = 0;                // 400 or 200
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row-major
};

// A rectangle of the picture in its dots (or of a window in its pixels).
struct DotRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const DotRect&) const = default;
};

constexpr int textPictureWidth = 720;   // 80 cells of 9 dots
constexpr int textPictureHeight = 400;  // 25 cells of 16 dots, or 50 of 8

// Called by the hosts when they show the screen: text screens as 720 x 400
// dots (9 x 16 cells, doubled in width at 40 columns, 9 x 8 cells at 50
// rows), the graphics screen as its visible 320 x 200 page. With
// showCursor, the line-input cursor is drawn as the VGA underline.
void renderScreen(Picture& out, bool showCursor);

// The size of the current screen's picture in dots.
int pictureWidth();
int pictureHeight();

// The rows of one drawing, which may be made of many areas of the screen:
// the graphics page is turned 8 rows at a time, which its columns hold
// together, each part of a band once a drawing however many areas cross
// it, and only the parts the areas cover: a frame of the walk changes a
// tenth or so of the picture, in every band. The turned parts are kept in
// the picture code's one buffer, so there is one drawing at a time.
struct PictureRows {
    // Bit b of band n: the band's block b of columns (page_rows.h) is
    // turned for this drawing.
    uint16_t turnedBlocks[screenHeight / 8] = {};
    const uint32_t* palette = nullptr;
    PaletteBytes split;  // palette, made ready for the lookup
};

// Called by the window host's scaling for the parts of the picture it
// draws: the dots x .. x + count - 1 of picture row y in the given 16
// colours (the palette in whatever layout the window's pixels have), the
// cursor as renderScreen draws it. rows is fresh for every drawing, and
// the screen stays as it is during one.
void pictureRow(PictureRows& rows, int y, int x, int count, bool showCursor, const uint32_t palette[16], uint32_t* out);

// One dot row of a text cell as it is drawn: its nine dots (bits 0 .. 8,
// the leftmost in bit 8) beside its colour number (bits 9 .. 12), so that
// equal looks draw equal pixels, and the looks of one colour lie together.
inline uint16_t cellLook(int dots, int colour) { return static_cast<uint16_t>(dots | colour << 9); }
constexpr int cellLookCount = 16 << 9;

// One row of text cells as they are drawn, the cursor included, for each
// of the cells' dot rows.
struct TextRowLooks {
    uint16_t looks[16][80];  // [dot row within the cells][column from 0]
    uint16_t colours;        // bit c: some cell asked for has colour number c
};

// Called by the hosts and the change search: the dots of the line-input
// cursor's VGA underline (the two lowest dot rows of a 16-row cell, the
// lowest one of an 8-row cell) where the cursor stands in view on a text
// screen; width 0 where it does not.
DotRect cursorUnderline();

// The picture dots a text cell is wide (9, or 18 at 40 columns); 0 on the
// graphics screen.
int textCellDots();

// The dot rows a text cell is high (16, or 8 at 50 rows); 0 on the
// graphics screen.
int textCellRows();

// Called by the window host's scaling, for text screens: the cells first ..
// last (from 0) of text row row (from 0), all their dot rows; the other
// cells of out stay as they are.
void textRowLooks(int row, int first, int last, bool showCursor, TextRowLooks& out);

// Called by the window host's texture upload and the browser host, for
// each changed area of a drawing: the rectangle area of the picture into
// pixels (pitch bytes a row, area.x, area.y at pixels[0]).
void renderPictureArea(PictureRows& rows, const DotRect& area, bool showCursor, const uint32_t palette[16],
                       uint8_t* pixels, int pitch);

// a and b mixed, weight of b out of 256, in each of the four bytes of a
// pixel (the channels stay apart, whatever their order).
inline uint32_t mixColours(uint32_t a, uint32_t b, int weight) {
    uint32_t keep = static_cast<uint32_t>(256 - weight), take = static_cast<uint32_t>(weight);
    uint32_t even = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * take) >> 8) & 0x00FF00FFu;
    uint32_t odd = (((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * take) & 0xFF00FF00u;
    return even | odd;
}
