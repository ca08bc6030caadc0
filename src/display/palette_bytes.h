// A palette made ready for looking colours up many at a time. Apart from
// the row code in page_rows.h, so that a change there rebuilds only the
// picture code, not every host that draws a picture.
#pragma once
#include <cstdint>

// The palette's 16 colours, and split into their four bytes for the
// lookup.
struct PaletteBytes {
    uint32_t colours[16];
    alignas(16) uint8_t channels[4][16];
};
// Called by the picture code once a drawing (page_rows.cpp).
void splitPalette(const uint32_t palette[16], PaletteBytes& bytes);
