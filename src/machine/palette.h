// The machine's 16 colours, never changed: the standard colours of the EGA
// and VGA adapters, as 0xRRGGBB.
#pragma once
#include <cstdint>

inline constexpr uint32_t paletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
