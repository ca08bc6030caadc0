// Code page 437 glyphs, rendered once from the PC ROM fonts.
#pragma once
#include <cstdint>
#include <string>

struct Glyphs {
    uint16_t vga[256][16];  // 9 x 16 cells: bit 8 is the leftmost dot
    uint8_t cga[256][8];    // 8 x 8 glyphs: bit 7 is the leftmost dot
    bool loaded = false;
};
inline Glyphs glyphs;

// Called by the font loader and the picture for 8-dot glyphs in 9-dot
// cells: the ninth column is blank, except for the line-graphics bytes
// 0xC0 to 0xDF, which repeat their eighth dot so that lines run on into the
// next cell. Bit 8 is the leftmost dot.
inline uint16_t nineDotRow(uint8_t byte, uint8_t eightDots) {
    uint16_t dots = static_cast<uint16_t>(eightDots << 1);
    if (byte >= 0xC0 && byte <= 0xDF) dots |= eightDots & 1;
    return dots;
}

// Called once at start-up by the window host (and through ensureGlyphs by the
// core, which is how the headless host gets them): renders the
// 256 glyphs in both sizes. On failure returns false and fills message with
// a text that names what is missing.
bool loadGlyphs(std::string& message);

// Called by the core before it needs glyphs; a missing font ends the program
// with its message.
void ensureGlyphs();
