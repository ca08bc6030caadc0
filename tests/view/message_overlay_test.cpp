// The message laid over the picture: letters in the given shade, every other
// pixel as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/font.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"
#include "view/message_overlay.h"

namespace {

std::vector<uint8_t> activeCopy() { return pageRows(machine.graphics.activePage); }

// A picture in which neighbouring pixels differ and every colour occurs in
// every cell.
void paintPicture(int seed) {
    for (int i = 0; i < pageSize; ++i)
        pagePixel(machine.graphics.activePage, i % 320, i / 320) =
            static_cast<uint8_t>((i * 5 + i / 320 * 3 + seed) % 16);
}

// Row and column count from 1 in cells of 8 x 8 pixels: column 31 starts at x = 240, so ten
// characters end at 319.
bool isGlyphDot(const std::string& text, int row, int column, int x, int y) {
    int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
    if (y < y0 || y > y0 + 7 || x < x0 || x >= x0 + 8 * static_cast<int>(text.size())) return false;
    // The cast keeps codes above 127, such as \x94, from becoming negative indexes where char is
    // signed.
    uint8_t byte = static_cast<uint8_t>(text[(x - x0) / 8]);
    // The top bit is the leftmost dot: offset 0 tests 0x80, offset 7 tests 0x01.
    return (glyphs.cga[byte][y - y0] & (0x80 >> ((x - x0) % 8))) != 0;
}

TEST(MessageOverlay, LettersTakeTheShadeOverAnyPicture) {
    struct Case {
        int row, column;
        std::string text;
    } placements[] = {
        {2, 5, "Eingang! Von hier kommen Sie her!"},
        {1, 1, "A"},
        {12, 31, "\x94 \x18\x19\x1a\x1b #@%"},  // up to the last column
    };
    for (const Case& p : placements)
        for (int shade = 0; shade < 16; ++shade) {
            headlessReset();
            setGraphicsMode(2, 1);
            paintPicture(shade);
            std::vector<uint8_t> before = activeCopy();
            locate(p.row, p.column);
            const int16_t shadeArgument = static_cast<int16_t>(shade);
            drawMessage(p.text, shadeArgument);

            EXPECT_EQ(cursorRow(), p.row);
            EXPECT_EQ(cursorColumn(), p.column);
            EXPECT_EQ(machine.console.color, 15 - shade);
            int dots = 0;
            for (int y = 0; y < screenHeight; ++y)
                for (int x = 0; x < screenWidth; ++x) {
                    bool dot = isGlyphDot(p.text, p.row, p.column, x, y);
                    dots += dot;
                    int expected = dot ? shade : before[y * screenWidth + x];
                    ASSERT_EQ(pagePixel(machine.graphics.activePage, x, y), expected)
                        << p.text << " shade " << shade << " at " << x << "," << y;
                }
            EXPECT_GT(dots, 0);
            // The other pages stay untouched.
            EXPECT_EQ(std::vector<uint8_t>(machine.graphics.pages[1], machine.graphics.pages[1] + pageSize),
                      std::vector<uint8_t>(pageSize, 0));
        }
}

}  // namespace
