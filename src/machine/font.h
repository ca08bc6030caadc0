// Code page 437 glyphs of the PC ROM fonts, as a table made at build time
// (tools/glyphs renders it from Debian's fonts-pc), so that no host needs a
// font file or a font library when the game runs.
#pragma once
#include <cstdint>

struct Glyphs {
    uint16_t vga[256][16];  // 9 x 16 cells: bit 8 is the leftmost dot
    uint8_t cga[256][8];    // 8 x 8 glyphs: bit 7 is the leftmost dot
};
// Defined by the generated source that the build links into the machine.
extern const Glyphs glyphs;

// Called by the glyph generator and the picture for 8-dot glyphs in 9-dot
// cells: the ninth column is blank, except for the line-graphics bytes
// 0xC0 to 0xDF, which repeat their eighth dot so that lines run on into the
// next cell. Bit 8 is the leftmost dot.
inline uint16_t nineDotRow(uint8_t byte, uint8_t eightDots) {
    uint16_t dots = static_cast<uint16_t>(eightDots << 1);
    if (byte >= 0xC0 && byte <= 0xDF) dots |= eightDots & 1;
    return dots;
}
