// The picture a window shows: text cells in their dots and colours, the
// line-input cursor, and the graphics screen's visible page.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/font.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"
#include "display/picture.h"

namespace {

constexpr uint32_t black = 0x000000, yellow = 0xFFFF55, lightGreen = 0x55FF55, white = 0xFFFFFF;

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }

    Picture render(bool showCursor = false) {
        Picture picture;
        renderScreen(picture, showCursor);
        return picture;
    }

    static uint32_t at(const Picture& p, int x, int y) { return p.pixels[y * p.width + x]; }

    // The dots of the rectangle as '#' where the colour is ink, '.' where
    // it is black and '?' for anything else.
    static std::vector<std::string> dots(const Picture& p, int left, int top, int width, int height, uint32_t ink) {
        std::vector<std::string> rows;
        for (int y = top; y < top + height; ++y) {
            std::string row;
            for (int x = left; x < left + width; ++x) {
                uint32_t c = at(p, x, y);
                row += c == ink ? '#' : c == black ? '.' : '?';
            }
            rows.push_back(row);
        }
        return rows;
    }

    // How many pixels of the picture are not black.
    static int litPixels(const Picture& p) {
        int lit = 0;
        for (uint32_t c : p.pixels) lit += c != black;
        return lit;
    }
};

// --- colours ---

TEST_F(PictureTest, PaletteIsTheStandardSixteenColours) {
    // clang-format off
    const int rgb[16][3] = {
        {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
        {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
        {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
        {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
    };
    // clang-format on
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(paletteRgb[k], static_cast<uint32_t>(rgb[k][0] << 16 | rgb[k][1] << 8 | rgb[k][2])) << "colour " << k;
}

// --- text screens ---

TEST_F(PictureTest, EightyColumnsUseNineBySixteenCells) {
    locate(2, 3);
    setColor(10);
    printText("\x94", false);  // ö
    Picture p = render();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 400);
    EXPECT_EQ(dots(p, 18, 16, 9, 16, lightGreen), (std::vector<std::string>{
                                                      // clang-format off
        ".........", ".........", "##...##..", ".........",
        ".........", ".#####...", "##...##..", "##...##..",
        "##...##..", "##...##..", "##...##..", ".#####...",
        ".........", ".........", ".........", ".........",
    }));
    EXPECT_EQ(litPixels(p), 6 * 4 + 2 * 5);  // nothing outside the cell
                                             // clang-format on
}

TEST_F(PictureTest, FortyColumnsDoubleEachDotInWidth) {
    setTextMode(40, 25);
    locate(1, 2);
    setColor(14);
    printText("\x1a", false);  // →, as on the map
    Picture p = render();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 400);
    // The cell is 18 x 16 dots from x = 18; the arrow's rows 5..9.
    std::vector<std::string> cell = dots(p, 18, 0, 18, 16, yellow);
    EXPECT_EQ(cell[4], "..................");
    EXPECT_EQ(cell[5], "......####........");
    EXPECT_EQ(cell[6], "........####......");
    EXPECT_EQ(cell[7], "##############....");
    EXPECT_EQ(cell[8], "........####......");
    EXPECT_EQ(cell[9], "......####........");
    EXPECT_EQ(cell[10], "..................");
    EXPECT_EQ(litPixels(p), 2 * (2 + 2 + 7 + 2 + 2));
}

TEST_F(PictureTest, FiftyRowsUseTheEightByEightGlyphsInNineByEightCells) {
    setTextMode(80, 50);
    locate(3, 2);
    printText("\xc4\xbf", false);  // ─┐
    locate(50, 79);
    setColor(15);
    printText("\x94", false);
    Picture p = render();
    ASSERT_EQ(p.width, 720);
    ASSERT_EQ(p.height, 400);
    const uint32_t grey = 0xAAAAAA;
    // ─ fills all nine dots of its line row; ┐ keeps its ninth column blank.
    // clang-format off
    EXPECT_EQ(dots(p, 9, 16, 18, 8, grey), (std::vector<std::string>{
        "..................", "..................", "..................", "..................",
        "##############....", "............##....", "............##....", "............##....",
    }));
    // clang-format on
    // A cell of the bottom row: x 702..710, y 392..399.
    // clang-format off
    EXPECT_EQ(dots(p, 702, 392, 9, 8, white), (std::vector<std::string>{
        ".........", "##..##...", ".........", ".####....",
        "##..##...", "##..##...", ".####....", ".........",
    }));
    // clang-format on
}

TEST_F(PictureTest, BackgroundIsAlwaysBlack) {
    setColor(15);
    printText("\xdb", false);  // █ fills its cell with the foreground
    Picture p = render();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 9; ++x) EXPECT_EQ(at(p, x, y), white) << x << "," << y;
        EXPECT_EQ(at(p, 9, y), black);  // the next cell is a space on black
    }
    EXPECT_EQ(litPixels(p), 9 * 16);
}

// --- the line-input cursor ---

TEST_F(PictureTest, CursorIsTheUnderlineInTheCurrentColour) {
    struct Case {
        int columns, rows;
        int cellWidth, cellHeight;
        int firstLine, lastLine;
    };
    const Case cases[] = {
        {80, 25, 9, 16, 14, 15},
        {40, 25, 18, 16, 14, 15},
        {80, 50, 9, 8, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        setTextMode(c.columns, c.rows);
        locate(3, 5);
        setColor(14);
        machine.console.lineInputActive = true;
        Picture shown = render(true);
        int left = 4 * c.cellWidth, top = 2 * c.cellHeight;
        for (int y = 0; y < shown.height; ++y) {
            bool inLines = y >= top + c.firstLine && y <= top + c.lastLine;
            for (int x = 0; x < shown.width; ++x) {
                bool inCell = x >= left && x < left + c.cellWidth;
                ASSERT_EQ(at(shown, x, y), inLines && inCell ? yellow : black) << x << "," << y;
            }
        }
        EXPECT_EQ(litPixels(render(false)), 0);  // the blink's dark phase
        machine.console.lineInputActive = false;
        EXPECT_EQ(litPixels(render(true)), 0);  // no line being typed
    }
}

// --- the graphics screen ---

TEST_F(PictureTest, GraphicsShowsTheVisiblePageInPaletteColours) {
    setGraphicsMode(1, 2);
    for (int i = 0; i < pageSize; ++i) {
        pagePixel(2, i % 320, i / 320) = static_cast<uint8_t>((i / 7 + i / 320) % 16);
        machine.graphics.pages[1][i] = 15;  // the page being drawn must not show
    }
    Picture p = render(true);
    ASSERT_EQ(p.width, 320);
    ASSERT_EQ(p.height, 200);
    ASSERT_EQ(p.pixels.size(), static_cast<size_t>(pageSize));
    for (int i = 0; i < pageSize; ++i)
        ASSERT_EQ(p.pixels[i], paletteRgb[pagePixel(2, i % 320, i / 320)]) << "pixel " << i;
    setPages(1, 1);
    EXPECT_EQ(render().pixels, std::vector<uint32_t>(pageSize, white));
}

// Areas of one drawing, as the change search gives them: each shows the
// page's colours of its dots, whatever other areas of the drawing crossed
// its rows before, and nothing beside the areas is drawn. The drawing
// before showed another page, so a part of it not made again for this one
// shows.
TEST_F(PictureTest, TheAreasOfADrawingShowTheirDotsAndNoOthers) {
    struct Case {
        const char* what;
        std::vector<DotRect> areas;
    } cases[] = {
        {"one tile", {{8, 8, 8, 8}}},
        {"narrow columns the whole height", {{0, 0, 8, 200}, {24, 3, 8, 50}, {40, 0, 16, 200}, {312, 0, 8, 200}}},
        {"a narrow area, then a wide one across its rows",
         {{96, 8, 8, 8}, {24, 8, 200, 16}, {232, 12, 8, 4}, {0, 0, 320, 8}}},
        {"areas cut anywhere", {{5, 13, 27, 40}, {60, 1, 201, 7}, {33, 50, 1, 1}, {319, 199, 1, 1}}},
        {"a tile, then the whole picture", {{100, 100, 8, 8}, {0, 0, 320, 200}}},
    };
    setGraphicsMode(0, 0);
    for (const Case& c : cases) {
        for (int i = 0; i < pageSize; ++i) machine.graphics.pages[0][i] = 9;
        render();
        for (int i = 0; i < pageSize; ++i) machine.graphics.pages[0][i] = static_cast<uint8_t>((i * 7 + i / 13) % 16);
        std::vector<uint32_t> canvas(pageSize, 0xDEADBEEF);
        PictureRows rows;
        for (const DotRect& area : c.areas)
            renderPictureArea(rows, area, false, paletteRgb,
                              reinterpret_cast<uint8_t*>(canvas.data() + area.y * 320 + area.x), 320 * 4);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                bool inside = false;
                for (const DotRect& a : c.areas)
                    inside |= x >= a.x && x < a.x + a.width && y >= a.y && y < a.y + a.height;
                ASSERT_EQ(canvas[y * 320 + x], inside ? paletteRgb[pagePixel(0, x, y)] : 0xDEADBEEF)
                    << c.what << ", dot " << x << "," << y;
            }
    }
}

}  // namespace
