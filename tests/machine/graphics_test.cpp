// The graphics screen: pages, clipped lines and boxes, pixel blocks, text
// cells, and the calls that are programming errors.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "machine/console.h"
#include "machine/font.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"

namespace {

class Graphics : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        setGraphicsMode(0, 0);
    }

    static int pixel(int x, int y, int page = -1) {
        return pagePixel(page < 0 ? machine.graphics.activePage : page, x, y);
    }

    // Every pixel of the given page a different-looking colour, so that a
    // change anywhere shows.
    static void fillPattern(int page) {
        for (int i = 0; i < pageSize; ++i)
            machine.graphics.pages[page][i] = static_cast<uint8_t>((i * 7 + i / 320) % 16);
    }

    // The pixels of colour k on the active page, as (x, y) pairs.
    static std::vector<std::pair<int, int>> pixelsOf(int k) {
        std::vector<std::pair<int, int>> found;
        for (int y = 0; y < screenHeight; ++y)
            for (int x = 0; x < screenWidth; ++x)
                if (pixel(x, y) == k) found.emplace_back(x, y);
        return found;
    }
};

// --- pages ---

TEST_F(Graphics, ModeSwitchClearsAllPagesAndResetsTheTextState) {
    for (int page = 0; page < pageCount; ++page) std::memset(machine.graphics.pages[page], 13, pageSize);
    locate(7, 9);
    setColor(3);
    setGraphicsMode(4, 2);
    for (int page = 0; page < pageCount; ++page)
        EXPECT_EQ(pageRows(page), std::vector<uint8_t>(pageSize, 0)) << "page " << page;
    EXPECT_EQ(machine.graphics.activePage, 4);
    EXPECT_EQ(machine.graphics.visiblePage, 2);
    EXPECT_EQ(machine.console.kind, ScreenKind::Graphics);
    EXPECT_EQ(machine.console.columns, 40);
    EXPECT_EQ(machine.console.rows, 25);
    EXPECT_EQ(cursorRow(), 1);
    EXPECT_EQ(cursorColumn(), 1);
    EXPECT_EQ(machine.console.color, 15);
}

TEST_F(Graphics, CopyPageCopiesWholePagesAndIgnoresItself) {
    fillPattern(4);
    std::vector<uint8_t> background = pageRows(4);
    copyPage(4, 4);
    EXPECT_EQ(pageRows(4), background);
    setPages(6, 3);  // neither source nor destination
    std::memset(machine.graphics.pages[0], 5, pageSize);
    copyPage(4, 0);
    EXPECT_EQ(pageRows(0), background);
    EXPECT_EQ(pageRows(4), background);
}

TEST_F(Graphics, OnlyAVisiblePageChangeOrDrawingOnViewIsShown) {
    headless.record = true;
    headlessSnapshot();
    size_t shown = headless.snapshots.size();

    setPages(1, 0);                // same page on view
    drawLine(0, 0, 319, 199, 12);  // off view
    fillBox(0, 0, 10, 10, 3);
    headlessSnapshot();
    EXPECT_EQ(headless.snapshots.size(), shown);

    setPages(1, 1);  // the drawn page comes into view at once
    ASSERT_EQ(headless.snapshots.size(), shown + 1);
    EXPECT_EQ(headless.snapshots.back().page, pageRows(1));

    drawLine(5, 5, 5, 20, 14);  // on view now
    headlessSnapshot();
    ASSERT_EQ(headless.snapshots.size(), shown + 2);
    EXPECT_EQ(headless.snapshots.back().page[10 * screenWidth + 5], 14);
}

// --- lines and boxes ---

TEST_F(Graphics, VerticalLinesAreClippedToTheScreen) {
    struct Case {
        int y1, y2;
        int first, last;  // rows drawn, first > last for none
    } cases[] = {
        {-16, 50, 0, 50}, {50, -16, 0, 50}, {190, 400, 190, 199}, {-30, -1, 1, 0}, {200, 260, 1, 0}, {77, 77, 77, 77},
    };
    for (const Case& c : cases) {
        std::memset(activePixels(), 0, pageSize);
        drawLine(100, c.y1, 100, c.y2, 11);
        std::vector<std::pair<int, int>> expected;
        for (int y = c.first; y <= c.last; ++y) expected.emplace_back(100, y);
        EXPECT_EQ(pixelsOf(11), expected) << c.y1 << ".." << c.y2;
    }
}

// A vertical line is filled in pieces of 16, 8 and 4 bytes that overlap:
// every length, at the top, in the middle and at the bottom of a column,
// in the first and the last column, sets exactly its own pixels.
TEST_F(Graphics, VerticalLinesOfEveryLengthSetExactlyTheirPixels) {
    fillPattern(0);
    std::vector<uint8_t> before = pageRows(0);
    for (int x : {0, 157, 319})
        for (int length = 1; length <= screenHeight; ++length)
            for (int top : {0, (screenHeight - length) / 2, screenHeight - length}) {
                std::vector<uint8_t> expected = pageRows(0);
                for (int y = top; y < top + length; ++y) expected[y * screenWidth + x] = 14;
                drawLine(x, top + length - 1, x, top, 14);
                ASSERT_EQ(pageRows(0), expected) << "column " << x << ", rows " << top << " + " << length;
                for (int y = top; y < top + length; ++y) pagePixel(0, x, y) = before[y * screenWidth + x];
            }
}

TEST_F(Graphics, LinesWhollyOffTheScreenDrawNothing) {
    drawLine(-1, -50, -1, 250, 9);
    drawLine(320, 10, 320, 20, 9);
    drawLine(-40, 250, 400, 250, 9);
    drawLine(-100, 50, -10, 150, 9);
    drawLine(330, -5, 500, 300, 9);
    EXPECT_TRUE(pixelsOf(9).empty());
}

TEST_F(Graphics, SlantedAndHorizontalLinesIncludeBothEndsAndClip) {
    drawLine(-10, -10, 20, 20, 10);
    std::vector<std::pair<int, int>> diagonal;
    for (int i = 0; i <= 20; ++i) diagonal.emplace_back(i, i);
    EXPECT_EQ(pixelsOf(10), diagonal);

    drawLine(315, 3, 330, 3, 12);
    std::vector<std::pair<int, int>> edge;
    for (int x = 315; x <= 319; ++x) edge.emplace_back(x, 3);
    EXPECT_EQ(pixelsOf(12), edge);

    // A shallow line: one pixel per column, from end to end.
    drawLine(40, 100, 50, 104, 13);
    std::vector<std::pair<int, int>> shallow = pixelsOf(13);
    ASSERT_EQ(shallow.size(), 11u);
    EXPECT_EQ(pixel(40, 100), 13);
    EXPECT_EQ(pixel(50, 104), 13);
}

TEST_F(Graphics, FillBoxTakesCornersInAnyOrderAndClips) {
    fillBox(3, 2, -5, -5, 7);
    std::vector<std::pair<int, int>> expected;
    for (int y = 0; y <= 2; ++y)
        for (int x = 0; x <= 3; ++x) expected.emplace_back(x, y);
    EXPECT_EQ(pixelsOf(7), expected);

    fillBox(318, 198, 400, 300, 5);
    EXPECT_EQ(pixelsOf(5), (std::vector<std::pair<int, int>>{{318, 198}, {319, 198}, {318, 199}, {319, 199}}));
}

TEST_F(Graphics, DrawBoxDrawsTheOutlineOnly) {
    drawBox(20, 15, 10, 10, 4);
    for (int y = 8; y <= 17; ++y)
        for (int x = 8; x <= 22; ++x) {
            bool onOutline =
                (x >= 10 && x <= 20 && (y == 10 || y == 15)) || (y >= 10 && y <= 15 && (x == 10 || x == 20));
            EXPECT_EQ(pixel(x, y), onOutline ? 4 : 0) << x << "," << y;
        }
    std::memset(activePixels(), 0, pageSize);
    drawBox(-5, 190, 5, 210, 6);                   // only the right side and the top are on screen
    EXPECT_EQ(pixelsOf(6).size(), 6u + 10u - 1u);  // the corner (5, 190) is shared
}

// --- pixel blocks ---

TEST_F(Graphics, BlockSizeFollowsThePlanarRule) {
    struct Case {
        int width, height, bytes;
    } cases[] = {{1, 1, 8}, {8, 1, 8}, {9, 2, 20}, {264, 8, 1060}, {320, 200, 4 + 200 * 4 * 40}};
    for (const Case& c : cases) {
        EXPECT_EQ(pixelBlockBytes(c.width, c.height), c.bytes) << c.width << "x" << c.height;
        PixelBlock block = getBlock(c.width - 1, c.height - 1, 0, 0);
        EXPECT_EQ(block.width, c.width);
        EXPECT_EQ(block.height, c.height);
        ASSERT_EQ(static_cast<int>(block.bytes.size()), c.bytes);
        EXPECT_EQ(block.bytes[0] | (block.bytes[1] << 8), c.width);
        EXPECT_EQ(block.bytes[2] | (block.bytes[3] << 8), c.height);
    }
}

TEST_F(Graphics, BlockKeepsEveryColourBitOfEveryPixel) {
    fillPattern(0);
    PixelBlock block = getBlock(3, 5, 21, 17);  // 19 wide: a partial last byte
    std::vector<uint8_t> original = pageRows(0);
    fillBox(0, 0, 319, 199, 0);
    putBlock(100, 50, block, BlockOp::Or);
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 19; ++x)
            ASSERT_EQ(pixel(100 + x, 50 + y), original[(5 + y) * screenWidth + 3 + x]) << x << "," << y;
    EXPECT_EQ(pixel(99, 50), 0);
    EXPECT_EQ(pixel(119, 50), 0);
    EXPECT_EQ(pixel(100, 63), 0);
}

TEST_F(Graphics, PutCombinesByOrAndByXor) {
    for (int k = 0; k < 16; ++k) fillBox(k, 0, k, 0, k);
    PixelBlock block = getBlock(0, 0, 15, 0);  // colours 0..15
    for (int k = 0; k < 16; ++k) fillBox(0, 1 + k, 15, 1 + k, k);
    for (int k = 0; k < 16; ++k) putBlock(0, 1 + k, block, k % 2 ? BlockOp::Xor : BlockOp::Or);
    for (int k = 0; k < 16; ++k)
        for (int b = 0; b < 16; ++b) ASSERT_EQ(pixel(b, 1 + k), k % 2 ? (k ^ b) : (k | b)) << k << " " << b;
}

TEST_F(Graphics, BlockPutTwiceWithXorRestoresThePage) {
    fillPattern(0);
    fillBox(200, 120, 260, 160, 0);
    drawLine(200, 120, 260, 160, 15);
    PixelBlock block = getBlock(200, 120, 260, 160);
    fillPattern(0);
    std::vector<uint8_t> before = pageRows(0);
    putBlock(7, 9, block, BlockOp::Xor);
    EXPECT_NE(pageRows(0), before);
    putBlock(7, 9, block, BlockOp::Xor);
    EXPECT_EQ(pageRows(0), before);
}

TEST_F(Graphics, BlocksReadAndWriteTheActivePage) {
    setPages(2, 0);
    fillBox(0, 0, 7, 7, 9);
    PixelBlock block = getBlock(0, 0, 7, 7);
    setPages(3, 0);
    putBlock(312, 192, block, BlockOp::Or);  // the last cell of the screen
    EXPECT_EQ(pixel(319, 199, 3), 9);
    EXPECT_EQ(pixel(0, 0, 3), 0);
    EXPECT_EQ(pixel(312, 192, 0), 0);
}

// --- text cells ---

TEST_F(Graphics, TextReplacesWholeCellsAndAdvancesTheCursor) {
    fillPattern(0);
    std::vector<uint8_t> before = pageRows(0);
    const std::string text = "Eingang! Von hier kommen Sie her!";
    ASSERT_EQ(text.size(), 33u);
    locate(2, 5);
    setColor(14);
    printText(text, false);
    EXPECT_EQ(cursorColumn(), 38);
    EXPECT_EQ(cursorRow(), 2);
    for (int y = 0; y < screenHeight; ++y)
        for (int x = 0; x < screenWidth; ++x) {
            int expected = before[y * screenWidth + x];
            if (y >= 8 && y <= 15 && x >= 32 && x <= 295) {
                uint8_t byte = static_cast<uint8_t>(text[(x - 32) / 8]);
                bool dot = glyphs.cga[byte][y - 8] & (0x80 >> (x % 8));
                expected = dot ? 14 : 0;
            }
            ASSERT_EQ(pixel(x, y), expected) << x << "," << y;
        }
}

// --- programming errors ---

TEST(GraphicsErrors, CallsOutsideTheLimitsStopTheProgram) {
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"mode page 8", [] { setGraphicsMode(8, 0); }},
        {"mode visible -1", [] { setGraphicsMode(0, -1); }},
        {"active page 8", [] { setPages(8, 0); }},
        {"visible page 8", [] { setPages(0, 8); }},
        {"copy from 8", [] { copyPage(8, 0); }},
        {"copy to -1", [] { copyPage(0, -1); }},
        {"line colour 16", [] { drawLine(0, 0, 5, 5, 16); }},
        {"box colour 16", [] { drawBox(0, 0, 5, 5, 16); }},
        {"fill colour -1", [] { fillBox(0, 0, 5, 5, -1); }},
        {"capture off screen", [] { getBlock(310, 0, 320, 5); }},
        {"put past the right edge", [] { putBlock(313, 0, getBlock(0, 0, 7, 7), BlockOp::Or); }},
        {"put past the bottom", [] { putBlock(0, 193, getBlock(0, 0, 7, 7), BlockOp::Xor); }},
        {"put above the top", [] { putBlock(0, -1, getBlock(0, 0, 7, 7), BlockOp::Xor); }},
        {"storage too small",
         [] {
             PixelBlock block = getBlock(0, 0, 15, 7);
             block.bytes.pop_back();
             putBlock(0, 0, block, BlockOp::Or);
         }},
        {"storage missing",
         [] {
             PixelBlock block;
             block.width = 8;
             block.height = 8;
             putBlock(0, 0, block, BlockOp::Or);
         }},
    };
    for (const Case& c : cases) {
        headlessReset();
        scriptKey(" ");
        RunResult result = headlessRun([&] {
            setGraphicsMode(0, 0);
            c.call();
        });
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_FALSE(result.starved) << c.what;
        EXPECT_EQ(machine.console.kind, ScreenKind::Text) << c.what;
        EXPECT_EQ(screenRow(1).substr(0, 21), "Illegal function call") << c.what;
    }
}

TEST(GraphicsErrors, StorageLargerThanTheRuleIsAccepted) {
    headlessReset();
    setGraphicsMode(0, 0);
    fillBox(0, 0, 7, 7, 6);
    PixelBlock block = getBlock(0, 0, 7, 7);
    block.bytes.resize(block.bytes.size() + 16, 0xFF);
    RunResult result = headlessRun([&] { putBlock(8, 0, block, BlockOp::Or); });
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(pagePixel(0, 15, 0), 6);
}

}  // namespace
