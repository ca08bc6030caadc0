// The cells of a text screen widened for the window once, by their looks,
// and copied wherever they show. This holds where every cell owns window
// pixels of its own, made from its own dots alone: then a cell's pixels
// depend on nothing but its look.
#pragma once
#include <cstdint>
#include <vector>

#include "display/picture.h"
#include "display/picture_scale.h"

// A screen has few colours, and each colour's 512 cells are made the first
// time it shows, so that the copying asks nothing of each cell. They hold
// for the axis of one picture and window length and for one palette.
struct CellCache {
    int pictureLength = 0, windowLength = 0, cellDots = 0, cellPixels = 0;
    uint32_t palette[16] = {};
    std::vector<uint32_t> pixels;  // [look * cellPixels + pixel]
    unsigned madeColours = 0;      // bit c: the cells of colour number c are made
};

// Called by the scaling before each drawing of such a screen: forgets the
// made cells where the axis, the cells or the palette are not theirs.
void prepareCellCache(CellCache& cache, const ScaleAxis& across, const ScaleAxis::CellPixels& cells,
                      const uint32_t palette[16]);

// Called by the scaling before it copies cells: makes those of the colours
// (bit c: colour number c) not made yet.
void makeMissingColours(CellCache& cache, const ScaleAxis& across, unsigned colours);

// Called by the scaling for a dot row of cells, looks[column]: window
// pixels x0 .. x1 - 1 into a row buffer, pixel x at out[x].
void widenCells(const CellCache& cache, const uint16_t* looks, int x0, int x1, uint32_t* out);

// Whether cells of cellPixels go straight into the window: 8 and 16 (a
// picture area 640 or 1280 pixels across).
bool cellsGoStraight(int cellPixels);

// Called by the scaling for each window row where cells go straight into
// the window: pixels x0 .. x1 - 1 into the window row out (the area's
// pixel 0 of the row), the upper dot row's cells, or with a weight, mixed
// with the lower's. Nothing is widened into a buffer and copied again, so
// each pixel is written once.
void cellsIntoWindow(const CellCache& cache, const uint16_t* upper, const uint16_t* lower, int weight, int x0, int x1,
                     uint32_t* out);
