// Turning the page's columns into rows, looking up colours and copying
// rows into the window: every way the processor may take gives exactly
// what reading the page byte by byte does, including numbers with their
// high bits set and rows cut anywhere.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "machine/graphics.h"
#include "display/page_rows.h"
#include "display/picture.h"

namespace {

struct Way {
    const char* name;
    bool fastest;
};
const Way ways[] = {{"plain", false}, {"fastest", true}};

class PageRows : public ::testing::Test {
protected:
    void TearDown() override { usePageRowsWay(true); }
};

// A palette in another layout than 0xRRGGBB, with every byte in use.
constexpr auto oddPalette = [] {
    std::array<uint32_t, 16> palette{};
    for (uint32_t i = 0; i < 16; ++i) palette[i] = 0x01020304u * (i + 1) ^ 0xA5000000u;
    return palette;
}();

std::vector<uint8_t> noisyPage() {
    std::vector<uint8_t> page(pageSize);
    std::mt19937 random(7);
    for (uint8_t& b : page) b = static_cast<uint8_t>(random());
    return page;
}

TEST_F(PageRows, EveryBandIsThePageReadRowByRow) {
    std::vector<uint8_t> page = noisyPage();
    for (const Way& way : ways) {
        usePageRowsWay(way.fastest);
        for (int band = 0; band < screenHeight / 8; ++band) {
            uint8_t rows[8 * screenWidth];
            turnBandColumns(page.data(), band, 0, screenWidth, rows);
            for (int r = 0; r < 8; ++r)
                for (int x = 0; x < screenWidth; ++x)
                    ASSERT_EQ(rows[r * screenWidth + x], page[pixelIndex(x, band * 8 + r)])
                        << way.name << " way, band " << band << ", row " << r << ", column " << x;
        }
    }
}

// A part of a band: its columns as the whole band has them, and the rest
// of the rows as they were.
TEST_F(PageRows, APartOfABandTurnsItsColumnsAndNoOthers) {
    std::vector<uint8_t> page = noisyPage();
    const int blocks = screenWidth / turnBlockColumns;
    for (const Way& way : ways) {
        usePageRowsWay(way.fastest);
        for (int first : {0, 1, blocks / 2, blocks - 1})
            for (int end : {first + 1, blocks}) {
                int band = (first + end) % (screenHeight / 8);
                uint8_t rows[8 * screenWidth];
                std::memset(rows, 0xEE, sizeof rows);
                turnBandColumns(page.data(), band, first * turnBlockColumns, end * turnBlockColumns, rows);
                for (int r = 0; r < 8; ++r)
                    for (int x = 0; x < screenWidth; ++x) {
                        bool inside = x >= first * turnBlockColumns && x < end * turnBlockColumns;
                        ASSERT_EQ(rows[r * screenWidth + x], inside ? page[pixelIndex(x, band * 8 + r)] : 0xEE)
                            << way.name << " way, blocks " << first << " .. " << end - 1 << ", row " << r << ", column "
                            << x;
                    }
            }
    }
}

TEST_F(PageRows, LookupTakesTheLowFourBitsForAnyCount) {
    std::vector<uint8_t> page = noisyPage();
    PaletteBytes split;
    splitPalette(oddPalette.data(), split);
    for (const Way& way : ways) {
        usePageRowsWay(way.fastest);
        for (int count : {0, 1, 15, 16, 31, 32, 33, 63, 64, 65, 319, 320}) {
            for (int start : {0, 1, 7}) {
                std::vector<uint32_t> out(count + 1, 0xDEADBEEF);
                lookUpColours(page.data() + start, count, split, out.data());
                for (int i = 0; i < count; ++i)
                    ASSERT_EQ(out[i], oddPalette[page[start + i] & 15])
                        << way.name << " way, count " << count << ", from " << start << ", at " << i;
                EXPECT_EQ(out[count], 0xDEADBEEF) << way.name << " way wrote past count " << count;
            }
        }
    }
}

// The rows of an area at once: each row as the lookup of its own numbers,
// whatever their count and however many rows, and nothing between the
// rows or after them written.
TEST_F(PageRows, LookingUpRowsIsEachRowLookedUpAndNothingBeside) {
    std::vector<uint8_t> page = noisyPage();
    PaletteBytes split;
    splitPalette(oddPalette.data(), split);
    const int numbersPitch = screenWidth, outPitch = 4 * 80 + 12;
    for (const Way& way : ways) {
        usePageRowsWay(way.fastest);
        for (int count : {0, 1, 7, 8, 9, 15, 16, 24, 31, 40, 72})
            for (int rowCount : {0, 1, 2, 3, 7, 8}) {
                std::vector<uint8_t> out(outPitch * 9, 0xAB);
                lookUpColourRows(page.data() + 5, numbersPitch, count, rowCount, split, out.data(), outPitch);
                for (int i = 0; i < static_cast<int>(out.size()); ++i) {
                    int row = i / outPitch, column = i % outPitch / 4;
                    uint32_t colour = oddPalette[page[5 + row * numbersPitch + column] & 15];
                    bool inside = row < rowCount && column < count;
                    ASSERT_EQ(out[i], inside ? static_cast<uint8_t>(colour >> (8 * (i % 4))) : 0xAB)
                        << way.name << " way, count " << count << ", rows " << rowCount << ", byte " << i;
                }
            }
    }
}

// Rows into the window: every pixel asked for, from any start, at any
// length, and none beside them.
TEST_F(PageRows, ACopyIntoTheWindowIsExactAndKeepsToItsPixels) {
    std::vector<uint32_t> from(1300);
    for (size_t i = 0; i < from.size(); ++i) from[i] = 0x01000193u * static_cast<uint32_t>(i + 1);
    for (const Way& way : ways) {
        usePageRowsWay(way.fastest);
        for (int count : {0, 1, 63, 64, 65, 71, 72, 1280}) {
            for (int start : {0, 1, 3, 7, 8, 12, 15}) {
                std::vector<uint32_t> window(1300 + 16, 0xDEADBEEF);
                copyIntoWindow(window.data() + start, from.data() + 5, count);
                windowCopiesDone();
                for (int i = 0; i < static_cast<int>(window.size()); ++i) {
                    bool inside = i >= start && i < start + count;
                    ASSERT_EQ(window[i], inside ? from[5 + i - start] : 0xDEADBEEF)
                        << way.name << " way, count " << count << ", from " << start << ", at " << i;
                }
            }
        }
    }
}

}  // namespace
