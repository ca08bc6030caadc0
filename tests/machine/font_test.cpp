// The code page 437 glyphs as the PC ROM fonts draw them: a wrong pixel
// size, baseline, hinting or ninth column shows in these pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/font.h"

namespace {

using Rows = std::vector<std::string>;

Rows vgaPicture(int byte) {
    Rows rows;
    for (int line = 0; line < 16; ++line) {
        std::string dots;
        for (int dot = 8; dot >= 0; --dot) dots += (glyphs.vga[byte][line] >> dot) & 1 ? '#' : '.';
        rows.push_back(dots);
    }
    return rows;
}

Rows cgaPicture(int byte) {
    Rows rows;
    for (int line = 0; line < 8; ++line) {
        std::string dots;
        for (int dot = 7; dot >= 0; --dot) dots += (glyphs.cga[byte][line] >> dot) & 1 ? '#' : '.';
        rows.push_back(dots);
    }
    return rows;
}

// --- 9 x 16 cells ---

TEST(FontTest, VgaCrossJoinsOnBothSidesThroughTheNinthColumn) {
    // clang-format off
    EXPECT_EQ(vgaPicture(0xC5), (Rows{
        "...##....", "...##....", "...##....", "...##....",
        "...##....", "...##....", "...##....", "#########",
        "...##....", "...##....", "...##....", "...##....",
        "...##....", "...##....", "...##....", "...##....",
    }));
    // clang-format on
}

TEST(FontTest, VgaHorizontalLineFillsAllNineDotsOfRowSeven) {
    // clang-format off
    EXPECT_EQ(vgaPicture(0xC4), (Rows{
        ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", "#########",
        ".........", ".........", ".........", ".........",
        ".........", ".........", ".........", ".........",
    }));
    // clang-format on
}

TEST(FontTest, VgaLeftArrowIsAGlyphNotAControlCode) {
    // clang-format off
    EXPECT_EQ(vgaPicture(0x1B), (Rows{
        ".........", ".........", ".........", ".........",
        ".........", "..##.....", ".##......", "#######..",
        ".##......", "..##.....", ".........", ".........",
        ".........", ".........", ".........", ".........",
    }));
    // clang-format on
}

TEST(FontTest, VgaUmlautOSitsOnTheBaselineWithBlankNinthColumn) {
    // clang-format off
    EXPECT_EQ(vgaPicture(0x94), (Rows{
        ".........", ".........", "##...##..", ".........",
        ".........", ".#####...", "##...##..", "##...##..",
        "##...##..", "##...##..", "##...##..", ".#####...",
        ".........", ".........", ".........", ".........",
    }));
    // clang-format on
}

// --- 8 x 8 glyphs ---

TEST(FontTest, CgaGlyphs) {
    EXPECT_EQ(cgaPicture(0xC5),
              (Rows{"...##...", "...##...", "...##...", "...##...", "########", "...##...", "...##...", "...##..."}));
    EXPECT_EQ(cgaPicture(0xC4),
              (Rows{"........", "........", "........", "........", "########", "........", "........", "........"}));
    EXPECT_EQ(cgaPicture(0x1B),
              (Rows{"........", "..##....", ".##.....", "#######.", ".##.....", "..##....", "........", "........"}));
    EXPECT_EQ(cgaPicture(0x94),
              (Rows{"........", "##..##..", "........", ".####...", "##..##..", "##..##..", ".####...", "........"}));
}

// --- the ninth column ---

TEST(FontTest, NinthColumnRepeatsTheEighthOnlyForLineGraphics) {
    struct Case {
        int byte;
        int line;
        bool ninthDot;
    };
    const Case cases[] = {
        {0xC4, 7, true},   // ─ runs on into the next cell
        {0xC5, 7, true},   // ┼
        {0xDA, 7, true},   // ┌
        {0xC0, 7, true},   // └, first of the range
        {0xDF, 0, true},   // ▀, last of the range
        {0xDB, 0, true},   // █
        {0xBF, 7, false},  // ┐ just below the range keeps a blank ninth column
        {0xE0, 5, false},  // α just above it
        {0xB3, 0, false},  // │ has no eighth dot to repeat
        {0x94, 6, false},  // ö has its eighth dot blank
        {0x1B, 7, false},  // ←
        {'M', 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ((glyphs.vga[c.byte][c.line] & 1) != 0, c.ninthDot)
            << "byte " << std::hex << c.byte << " line " << std::dec << c.line;
    // Inside the range the ninth dot follows the eighth on every row.
    for (int byte = 0xC0; byte <= 0xDF; ++byte)
        for (int line = 0; line < 16; ++line)
            EXPECT_EQ(glyphs.vga[byte][line] & 1, (glyphs.vga[byte][line] >> 1) & 1)
                << "byte " << std::hex << byte << " line " << std::dec << line;
}

TEST(FontTest, BlankBytesStayBlankAndLettersAreRendered) {
    for (int byte : {0x00, 0x20, 0xFF})
        for (int line = 0; line < 16; ++line) EXPECT_EQ(glyphs.vga[byte][line], 0) << byte;
    int lit = 0;
    for (int line = 0; line < 8; ++line) lit += glyphs.cga[static_cast<unsigned char>('A')][line] != 0;
    EXPECT_EQ(lit, 7);  // the CGA capitals use rows 0..6
}

}  // namespace
