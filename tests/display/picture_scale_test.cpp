// The picture enlarged to a window: the crisp rule along one axis, the
// scaling straight into a window's pixels, and redrawing only what changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "display/page_rows.h"
#include "display/picture.h"
#include "display/picture_changes.h"
#include "display/picture_scale.h"
#include "scale_rule.h"

namespace {

// --- the rule along one axis ---

struct Lengths {
    int picture, window;
};
const Lengths axisCases[] = {
    {320, 320},  {320, 640},  {320, 1280}, {320, 1440}, {320, 2880}, {200, 240},  {200, 480}, {200, 960},
    {200, 1080}, {200, 1200}, {720, 320},  {720, 640},  {720, 1280}, {720, 1440}, {400, 480}, {400, 2160},
};

std::string describe(const Lengths& c) { return std::to_string(c.picture) + " dots over " + std::to_string(c.window); }

TEST(ScaleAxis, EveryPixelShowsItsDotOrABlendOfTwoNeighbours) {
    for (const Lengths& c : axisCases) {
        SCOPED_TRACE(describe(c));
        ScaleAxis axis;
        scaleAxis(axis, c.picture, c.window);
        ASSERT_EQ(static_cast<int>(axis.first.size()), c.window);
        int shownDots = 0;
        for (int i = 0; i < c.window; ++i) {
            ASSERT_GE(axis.first[i], 0) << i;
            ASSERT_LT(axis.first[i] + (axis.weight[i] ? 1 : 0), c.picture) << i;
            ASSERT_GE(axis.weight[i], 0) << i;
            ASSERT_LT(axis.weight[i], 256) << i;
            if (i > 0) {
                ASSERT_GE(axis.first[i], axis.first[i - 1]) << "the dots go backwards at " << i;
                ASSERT_LE(axis.first[i], axis.first[i - 1] + 1 + c.picture / c.window) << i;
            }
            if (i == 0 || axis.first[i] != axis.first[i - 1]) ++shownDots;
        }
        EXPECT_EQ(axis.first.front(), 0);
        EXPECT_EQ(axis.first.back() + (axis.weight.back() ? 1 : 0), c.picture - 1);
        if (c.window >= c.picture) {
            EXPECT_EQ(shownDots, c.picture) << "a dot is missing";
        }
    }
}

TEST(ScaleAxis, WholeScalesRepeatEveryDotAndBlendNothing) {
    for (const Lengths& c : axisCases) {
        if (c.window % c.picture != 0) continue;
        SCOPED_TRACE(describe(c));
        ScaleAxis axis;
        scaleAxis(axis, c.picture, c.window);
        int factor = c.window / c.picture;
        EXPECT_EQ(axis.wholeFactor, factor);
        EXPECT_EQ(enlargementFactor(c.picture, c.window), factor);
        for (int i = 0; i < c.window; ++i) {
            ASSERT_EQ(axis.first[i], i / factor) << i;
            ASSERT_EQ(axis.weight[i], 0) << i;
        }
    }
}

// The faster descriptions of the axis say the same as first and weight.
TEST(ScaleAxis, SpansAndDotRangesAgreeWithThePixels) {
    for (const Lengths& c : axisCases) {
        SCOPED_TRACE(describe(c));
        ScaleAxis axis;
        scaleAxis(axis, c.picture, c.window);
        std::vector<int> first(c.window, -1), weight(c.window, -1);
        int next = 0;
        for (int d = 0; d < c.picture; ++d) {
            const ScaleAxis::Span& span = axis.spans[d];
            ASSERT_EQ(span.start, next) << "dot " << d;
            for (int k = 0; k < span.count; ++k) first[next] = d, weight[next++] = 0;
            if (span.blend) first[next] = d, weight[next++] = span.blend;
        }
        ASSERT_EQ(next, c.window);
        EXPECT_EQ(first, axis.first);
        EXPECT_EQ(weight, axis.weight);
        for (int i = 0; i < c.window; ++i) {
            int d = axis.first[i];
            EXPECT_LE(axis.dotStart[d], i);
            EXPECT_GT(axis.dotEnd[d], i);
            if (axis.weight[i]) {
                EXPECT_LE(axis.dotStart[d + 1], i);
                EXPECT_GT(axis.dotEnd[d + 1], i);
            }
        }
    }
}

// --- scaling into a window ---

// Window pixels on a page of their own, as a display's are, so that the
// copies into the window meet its rows where a display's would.
template <typename T>
struct PageAligned {
    using value_type = T;
    PageAligned() = default;
    template <typename U>
    PageAligned(const PageAligned<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(std::aligned_alloc(4096, (n * sizeof(T) + 4095) / 4096 * 4096)); }
    void deallocate(T* p, size_t) { std::free(p); }
    bool operator==(const PageAligned&) const { return true; }
};
using WindowPixels = std::vector<uint32_t, PageAligned<uint32_t>>;

// The ways the window may be drawn: the processor's plain way, its fastest
// way, and the fastest way into a window whose rows start off the vector
// boundaries, where the copies begin pixel by pixel.
struct DrawingWay {
    const char* name;
    bool fastest;
    int offset;  // pixels from the page's start
};
const DrawingWay drawingWays[] = {{"plain", false, 0}, {"fastest", true, 0}, {"fastest, off the boundary", true, 1}};

class ScaleTest : public ::testing::Test {
protected:
    void SetUp() override { headlessReset(); }
    void TearDown() override { usePageRowsWay(true); }

    void useWay(const DrawingWay& way) {
        usePageRowsWay(way.fastest);
        offset = way.offset;
    }

    // The window pixels of an area width x height showing the screen.
    std::vector<uint32_t> scaled(int width, int height, bool cursor = false, const uint32_t* palette = paletteRgb) {
        WindowPixels pixels(static_cast<size_t>(width) * height + offset, 0xDEAD);
        place(width, height);
        PictureRows rows;
        scalePictureInto(rows, across, down, DotRect{0, 0, width, height}, cursor, palette,
                         reinterpret_cast<uint8_t*>(pixels.data() + offset), width * 4);
        return std::vector<uint32_t>(pixels.begin() + offset, pixels.end());
    }

    void place(int width, int height) {
        scaleAxis(across, pictureWidth(), width);
        scaleAxis(down, pictureHeight(), height);
    }

    // fast is the rule's picture of the screen, cursor shown, in a window
    // width x height (place leaves across and down for the caller).
    void expectTheRulesPicture(const std::vector<uint32_t>& fast, int width, int height) {
        Picture p;
        renderScreen(p, true);
        place(width, height);
        std::vector<uint32_t> plain = byTheRule(p, across, down);
        ASSERT_EQ(fast.size(), plain.size());
        for (int j = 0; j < height; ++j)
            for (int i = 0; i < width; ++i) {
                uint32_t got = fast[j * width + i], want = plain[j * width + i];
                ASSERT_TRUE(agreesWithTheRule(got, want, across, down, i, j))
                    << "pixel " << i << "," << j << ": " << std::hex << got << ", not " << want;
            }
    }

    ScaleAxis across, down;
    int offset = 0;
};

void fillText(int columns, int rows) {
    setTextMode(columns, rows);
    for (int row = 1; row <= rows; ++row)
        for (int column = 1; column <= columns; ++column) {
            int cell = cellIndex(row, column);
            machine.console.chars[cell] = static_cast<uint8_t>((row * 37 + column * 11) % 256);
            machine.console.colors[cell] = static_cast<uint8_t>((row + column) % 16);
        }
    locate(rows / 2, columns / 3);
    setColor(14);
    machine.console.lineInputActive = true;
}

void fillPage() {
    setGraphicsMode(0, 0);
    for (int x = 0; x < screenWidth; ++x)
        for (int y = 0; y < screenHeight; ++y) pagePixel(0, x, y) = static_cast<uint8_t>((x * 7 + y * 3 + x * y) % 16);
}

// The window's minimum size is only a wish to the window manager, so the
// sizes include some far below it, and some of odd lengths.
const Lengths windowCases[] = {{1, 1},     {7, 5},     {100, 75},   {320, 240},   {640, 480},
                               {721, 541}, {800, 600}, {1280, 960}, {1440, 1080}, {1600, 1200}};

TEST_F(ScaleTest, EveryScreenAtEverySizeIsTheRulesPicture) {
    struct Screen {
        const char* name;
        void (*make)();
    } screens[] = {
        {"80 x 25", [] { fillText(80, 25); }},
        {"40 x 25", [] { fillText(40, 25); }},
        {"80 x 50", [] { fillText(80, 50); }},
        {"graphics", fillPage},
    };
    for (const DrawingWay& way : drawingWays)
        for (const Screen& screen : screens)
            for (const Lengths& size : windowCases) {
                SCOPED_TRACE(std::string(screen.name) + " in " + std::to_string(size.picture) + " x " +
                             std::to_string(size.window) + ", " + way.name + " way");
                useWay(way);
                screen.make();
                std::vector<uint32_t> fast = scaled(size.picture, size.window, true);
                ASSERT_NO_FATAL_FAILURE(expectTheRulesPicture(fast, size.picture, size.window));
            }
}

// The widened text cells are made for the colours a row asks for: the
// cursor's colour may be one that no cell of the screen has, and a window
// row between two text rows shows the lower one's colours first.
TEST_F(ScaleTest, TheCellsAreMadeForEveryColourARowShows) {
    struct Colouring {
        const char* what;
        int (*colourOf)(int row);
    } colourings[] = {
        {"one colour for all, the cursor another", [](int) { return 7; }},
        {"a colour for each row", [](int row) { return row % 16; }},
    };
    uint32_t reversed[16];
    for (int i = 0; i < 16; ++i) reversed[i] = paletteRgb[15 - i];
    for (const Colouring& colouring : colourings)
        for (const Lengths& size : {Lengths{640, 480}, Lengths{1280, 960}}) {
            SCOPED_TRACE(std::string(colouring.what) + " in " + std::to_string(size.picture) + " x " +
                         std::to_string(size.window));
            fillText(80, 25);
            for (int row = 1; row <= 25; ++row)
                std::fill(machine.console.colors + cellIndex(row, 1), machine.console.colors + cellIndex(row, 1) + 80,
                          colouring.colourOf(row));
            // Another palette first, so that no cell is left made in this one.
            scaled(size.picture, size.window, true, reversed);
            std::vector<uint32_t> fast = scaled(size.picture, size.window, true);
            ASSERT_NO_FATAL_FAILURE(expectTheRulesPicture(fast, size.picture, size.window));
        }
}

// A window whose pixels hold the colours in another order gets the same
// picture in that order, also where text cells widened once are reused.
TEST_F(ScaleTest, AnotherPixelLayoutGivesThePictureInThatLayout) {
    auto swapped = [](uint32_t c) { return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF); };
    uint32_t bgr[16];
    for (int i = 0; i < 16; ++i) bgr[i] = swapped(paletteRgb[i]);
    for (const Lengths& size : windowCases) {
        SCOPED_TRACE(std::to_string(size.picture) + " x " + std::to_string(size.window));
        fillText(80, 25);
        std::vector<uint32_t> rgb = scaled(size.picture, size.window);
        std::vector<uint32_t> other = scaled(size.picture, size.window, false, bgr);
        for (size_t i = 0; i < rgb.size(); ++i) ASSERT_EQ(other[i], swapped(rgb[i])) << "pixel " << i;
    }
}

// An area that cuts text cells, or starts between two cache lines, draws
// what the whole window has there, and nothing outside it.
TEST_F(ScaleTest, AnAreaDrawsItsPixelsOfTheWholeWindowAndNoOthers) {
    struct Cut {
        const char* what;
        int width, height;
        DotRect area;
    } cuts[] = {
        {"cells cut at both ends", 640, 480, {3, 7, 630, 460}},
        {"inside one cell", 640, 480, {2, 5, 4, 3}},
        {"whole cells, off the lines at both ends", 640, 480, {8, 0, 624, 480}},
        {"cells cut at both ends", 1280, 960, {13, 1, 1250, 9}},
        {"whole cells", 1280, 960, {16, 20, 64, 900}},
    };
    for (const DrawingWay& way : drawingWays)
        for (int columns : {80, 40})
            for (int rows : {25, 50})
                for (const Cut& cut : cuts) {
                    if (columns == 40 && rows == 50) continue;
                    SCOPED_TRACE(std::string(cut.what) + " in " + std::to_string(cut.width) + " x " +
                                 std::to_string(cut.height) + ", " + std::to_string(columns) + " x " +
                                 std::to_string(rows) + ", " + way.name + " way");
                    useWay(way);
                    fillText(columns, rows);
                    std::vector<uint32_t> whole = scaled(cut.width, cut.height, true);
                    WindowPixels window(static_cast<size_t>(cut.width) * cut.height + offset, 0xDEAD);
                    PictureRows pictureRows;
                    scalePictureInto(pictureRows, across, down, cut.area, true, paletteRgb,
                                     reinterpret_cast<uint8_t*>(window.data() + offset), cut.width * 4);
                    const DotRect& a = cut.area;
                    for (int j = 0; j < cut.height; ++j)
                        for (int i = 0; i < cut.width; ++i) {
                            bool inside = i >= a.x && i < a.x + a.width && j >= a.y && j < a.y + a.height;
                            uint32_t want = inside ? whole[j * cut.width + i] : 0xDEAD;
                            ASSERT_EQ(window[offset + j * cut.width + i], want) << "pixel " << i << "," << j;
                        }
                }
}

// Drawn a band of rows at a time through a buffer that holds only those
// rows, an area comes out as it does drawn whole, whatever the band's
// height; nothing is written outside the band's part of the area.
TEST_F(ScaleTest, BandByBandGivesTheAreaDrawnWhole) {
    struct Case {
        const char* what;
        void (*make)();
        int width, height;
        DotRect area;
    } cases[] = {
        {"80 x 25, whole scale across", [] { fillText(80, 25); }, 1440, 1080, {0, 0, 1440, 1080}},
        {"80 x 25, cells cut", [] { fillText(80, 25); }, 721, 541, {3, 7, 630, 460}},
        {"40 x 25", [] { fillText(40, 25); }, 1280, 960, {16, 20, 64, 900}},
        {"graphics, whole scale", fillPage, 1600, 1200, {0, 0, 1600, 1200}},
        {"graphics, blended both ways", fillPage, 1000, 750, {5, 3, 990, 741}},
    };
    const uint32_t outside = 0xDEAD, unwritten = 0xBEEF;
    for (const DrawingWay& way : drawingWays)
        for (const Case& c : cases)
            for (int bandRows : {1, 7, 64}) {
                SCOPED_TRACE(std::string(c.what) + " in " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                             ", bands of " + std::to_string(bandRows) + ", " + way.name + " way");
                useWay(way);
                c.make();
                place(c.width, c.height);
                WindowPixels whole(static_cast<size_t>(c.width) * c.height + offset, outside);
                PictureRows rows;
                scalePictureInto(rows, across, down, c.area, true, paletteRgb,
                                 reinterpret_cast<uint8_t*>(whole.data() + offset), c.width * 4);
                // A row more than the band, to catch a band written too far.
                WindowPixels band(static_cast<size_t>(c.width) * (bandRows + 1) + offset);
                const DotRect& a = c.area;
                PictureRows bandPictureRows;
                for (int top = a.y; top < a.y + a.height; top += bandRows) {
                    int count = std::min(bandRows, a.y + a.height - top);
                    std::fill(band.begin(), band.end(), unwritten);
                    scalePictureBandInto(bandPictureRows, across, down, DotRect{a.x, top, a.width, count}, true,
                                         paletteRgb, reinterpret_cast<uint8_t*>(band.data() + offset), c.width * 4);
                    for (int k = 0; k <= bandRows; ++k)
                        for (int i = 0; i < c.width; ++i) {
                            bool inside = k < count && i >= a.x && i < a.x + a.width;
                            uint32_t got = band[offset + k * c.width + i];
                            uint32_t want = inside ? whole[offset + (top + k) * c.width + i] : unwritten;
                            ASSERT_EQ(got, want) << "band at row " << top << ", pixel " << i << "," << k;
                        }
                }
            }
}

// At a whole scale a dot is a block of equal pixels: nearest neighbour,
// nothing blended.
TEST_F(ScaleTest, WholeScalesShowEveryDotAsABlockOfItsColour) {
    fillPage();
    Picture p;
    renderScreen(p, false);
    std::vector<uint32_t> pixels = scaled(1600, 1200);
    for (int j = 0; j < 1200; ++j)
        for (int i = 0; i < 1600; ++i)
            ASSERT_EQ(pixels[j * 1600 + i], p.pixels[(j / 6) * 320 + i / 5]) << i << "," << j;
}

// --- redrawing only what changed ---

// The window after a change, with only the changed areas drawn again,
// equals the window drawn whole.
class ChangesTest : public ScaleTest {
protected:
    void showWhole(int width, int height, bool cursor) {
        std::vector<uint32_t> whole = scaled(width, height, cursor);
        window.assign(offset, 0xDEAD);
        window.insert(window.end(), whole.begin(), whole.end());
        DotRect areas[maxChangedAreas];
        shown.valid = false;
        changedAreas(shown, cursor, areas);
    }

    // Draws the changes; returns how many window pixels were drawn.
    long showChanges(int width, int height, bool cursor) {
        place(width, height);
        DotRect areas[maxChangedAreas];
        int count = changedAreas(shown, cursor, areas);
        long drawn = 0;
        PictureRows rows;
        for (int i = 0; i < count; ++i) {
            DotRect r = windowPixelsOf(across, down, areas[i]);
            scalePictureInto(rows, across, down, r, cursor, paletteRgb,
                             reinterpret_cast<uint8_t*>(window.data() + offset), width * 4);
            drawn += static_cast<long>(r.width) * r.height;
        }
        return drawn;
    }

    WindowPixels window;
    ShownScreen shown;
};

TEST_F(ChangesTest, RedrawingTheChangesGivesTheWholePicture) {
    struct Case {
        const char* what;
        bool textScreen;
        bool cursorBefore, cursorAfter;
        void (*change)();
        long mostPixels;  // of the 1280 x 960 window
    } cases[] = {
        {"a blink", true, true, false, [] {}, 40L * 48},
        {"a typed character", true, false, true, [] { printText("7", false); }, 3 * 20L * 48},
        {"a scroll", true, false, false, [] { printText("Redo from start", true); }, 1280L * 960},
        {"a colour changed", true, false, false, [] { machine.console.colors[cellIndex(3, 9)] ^= 5; }, 40L * 48},
        // the 8 x 8 tiles it touches: 3 x 2 of them
        {"the cross moved", false, false, false, [] { fillBox(150, 90, 160, 100, 12); },
         (24L * 4 + 4) * (16 * 24 / 5 + 4)},
        {"a new frame", false, false, false,
         [] {
             for (int x = 0; x < screenWidth; ++x) drawLine(x, 0, x, screenHeight - 1, (x / 9) % 16);
         },
         1280L * 960},
    };
    for (const DrawingWay& way : drawingWays)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.name + " way");
            useWay(way);
            if (c.textScreen) {
                setTextMode(80, 25);
                for (int row = 1; row < 24; ++row) printText("Breite n? " + std::to_string(row * 7), true);
                machine.console.lineInputActive = true;
            } else {
                fillPage();
            }
            showWhole(1280, 960, c.cursorBefore);
            c.change();
            long drawn = showChanges(1280, 960, c.cursorAfter);
            EXPECT_LE(drawn, c.mostPixels);
            EXPECT_GT(drawn, 0);
            std::vector<uint32_t> whole = scaled(1280, 960, c.cursorAfter);
            for (size_t i = 0; i < whole.size(); ++i)
                ASSERT_EQ(window[offset + i], whole[i]) << "pixel " << i % 1280 << "," << i / 1280;
        }
}

TEST_F(ChangesTest, NothingChangedDrawsNothingAndAnotherScreenAll) {
    setTextMode(80, 25);
    printText("Breite n? ", false);
    showWhole(640, 480, false);
    EXPECT_EQ(showChanges(640, 480, false), 0);
    setTextMode(40, 25);
    EXPECT_EQ(showChanges(640, 480, false), 640L * 480);
    setGraphicsMode(0, 0);
    EXPECT_EQ(showChanges(640, 480, false), 640L * 480);
    EXPECT_EQ(showChanges(640, 480, false), 0);
}

TEST(ChangedAreas, ABlinkIsTheCursorCellAndAScrollTheRowsThatScroll) {
    headlessReset();
    setTextMode(80, 25);
    for (int row = 1; row < 24; ++row) printText("Zeile " + std::to_string(row), true);
    locate(10, 12);
    machine.console.lineInputActive = true;
    ShownScreen shown;
    DotRect areas[maxChangedAreas];
    changedAreas(shown, false, areas);

    ASSERT_EQ(changedAreas(shown, true, areas), 1);
    EXPECT_EQ(areas[0].x, 11 * 9);
    EXPECT_EQ(areas[0].y, 9 * 16);
    EXPECT_EQ(areas[0].width, 9);
    EXPECT_EQ(areas[0].height, 16);

    printText("x", false);  // the cell typed into and the cursor's new one
    ASSERT_EQ(changedAreas(shown, true, areas), 1);
    EXPECT_EQ(areas[0].x, 11 * 9);
    EXPECT_EQ(areas[0].width, 2 * 9);
    EXPECT_EQ(areas[0].height, 16);

    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
            machine.console.chars[cellIndex(row, column)] = static_cast<uint8_t>('A' + row);
    changedAreas(shown, false, areas);
    locate(24, 1);
    printText("", true);  // scrolls rows 1 to 24; row 25 stays
    ASSERT_EQ(changedAreas(shown, false, areas), 1);
    EXPECT_EQ(areas[0].x, 0);
    EXPECT_EQ(areas[0].y, 0);
    EXPECT_EQ(areas[0].width, 720);
    EXPECT_EQ(areas[0].height, 24 * 16);
}

}  // namespace
