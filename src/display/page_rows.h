// The graphics page read as rows of colours, and rows of pixels put into
// the window. The pages are held column by column, for the ray caster's
// sake, while a picture is made row by row: a band of eight rows is turned
// first, then each row is looked up in the palette in one sweep. All of it
// is exact, so every processor gives the same picture; the fastest way the
// processor has is found when the game starts.
#pragma once
#include <cstdint>

#include "display/palette_bytes.h"

// Called by the picture code for each part of a band it draws: the rows
// band * 8 .. band * 8 + 7 of page (screenWidth columns of screenHeight
// bytes) into rows, 8 rows of screenWidth colour numbers, for the columns
// first .. end - 1 only (both multiples of turnBlockColumns); the rest of
// rows stays as it is.
constexpr int turnBlockColumns = 32;
void turnBandColumns(const uint8_t* page, int band, int first, int end, uint8_t* rows);

// Called by the picture code: count colour numbers (only their low four
// bits count) to the colours of palette.
void lookUpColours(const uint8_t* numbers, int count, const PaletteBytes& palette, uint32_t* out);

// Called by the picture code for the rows of an area within one band: the
// same for rowCount rows, the numbers numbersPitch bytes apart, the
// colours outPitch bytes apart from out.
void lookUpColourRows(const uint8_t* numbers, int numbersPitch, int count, int rowCount, const PaletteBytes& palette,
                      uint8_t* out, int outPitch);

// Called by the picture code for each finished row of window pixels:
// count pixels from from to the window's own pixels at to; and once
// after the last row of a drawing, before the window is told of it.
void copyIntoWindow(uint32_t* to, const uint32_t* from, int count);
void windowCopiesDone();

// Called by the picture code where it stores window pixels itself, after
// the rule copyIntoWindow follows: of count pixels from to, the head
// pixels before the first cache line boundary and the pixels after
// head + lines are stored plainly, the lines between streamed past the
// caches (none where the run is short).
struct WholeLines {
    int head, lines;
};
WholeLines wholeLinesOf(const uint32_t* to, int count);

// Called by the picture code for loops of its own: whether the ways in use
// are those of AVX2.
bool pageRowsTakeAvx2();

// Called by the tests, to check each way against the others: the fastest
// way this processor has (the start-up choice), or the plain one that
// every processor can run. Returns whether a faster way than the plain one
// is now in use.
bool usePageRowsWay(bool fastest);
