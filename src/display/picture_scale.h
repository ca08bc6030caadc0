// The picture enlarged to a window: crisp at every size. The window host
// scales by this one rule on both its ways of drawing (the processor's and
// the renderer's), so that a window shows the same picture whichever way it
// is drawn; the browser's page hands the picture at its own size to the
// canvas, and the scripted host keeps it at that size.
#pragma once
#include <cstdint>
#include <vector>

#include "display/picture.h"

// How the picture's dots spread over one axis of the window: whole-number
// enlargement by repetition to the smallest multiple that covers the
// window, then a smooth step down to the window length. Window pixel i
// shows dot first[i], blended with dot first[i] + 1 by weight[i] / 256; at
// a whole scale no pixel is blended.
struct ScaleAxis {
    int pictureLength = 0, windowLength = 0;
    std::vector<int> first;
    std::vector<int> weight;
    int wholeFactor = 0;  // the factor when every dot is that many pixels, else 0
    // Along the window each dot has its unblended pixels, then at most
    // one pixel blended with the next dot: start, count and that pixel's
    // weight (0 for none).
    struct Span {
        int start, count, blend;
    };
    std::vector<Span> spans;
    // The window pixels dotStart[d] .. dotEnd[d] - 1 show something of dot d.
    std::vector<int> dotStart, dotEnd;
    // weight[i] four times over, one for each byte of pixel i.
    std::vector<uint16_t> byteWeights;
    // Where every text cell of cellDots dots takes cellPixels window pixels
    // of its own, each made from the cell's dots in the same way, so that a
    // cell's pixels depend on its dots and its colour alone. One for 9 dots
    // a cell, one for 18 (40 columns); cellPixels 0 where cells share
    // pixels.
    struct CellPixels {
        int cellDots = 0, cellPixels = 0;
    };
    CellPixels cells[2];
};

// Called by the hosts when the window or the picture changes size.
void scaleAxis(ScaleAxis& axis, int pictureLength, int windowLength);

// The whole-number enlargement of the rule: the smallest factor by which
// the picture covers the window length.
int enlargementFactor(int pictureLength, int windowLength);

// The window pixels (relative to the picture's area in the window) that
// show something of the dots of rect.
DotRect windowPixelsOf(const ScaleAxis& across, const ScaleAxis& down, const DotRect& dots);

// Called by the window host for each changed area of a drawing (rows
// fresh for the drawing): draws the pixels rect (relative to the picture's
// area) of the current screen, scaled, straight into the window's own
// pixels; area points at the area's top left pixel, pitch bytes a row, 4
// bytes a pixel in the layout of palette.
void scalePictureInto(PictureRows& rows, const ScaleAxis& across, const ScaleAxis& down, const DotRect& rect,
                      bool showCursor, const uint32_t palette[16], uint8_t* area, int pitch);

// Called by the window host where it hands the window its pixels a band of
// rows at a time: the same pixels, into a buffer that holds only the window
// rows rect.y .. rect.y + rect.height - 1; band points at the area's left
// pixel of row rect.y.
void scalePictureBandInto(PictureRows& rows, const ScaleAxis& across, const ScaleAxis& down, const DotRect& rect,
                          bool showCursor, const uint32_t palette[16], uint8_t* band, int pitch);
