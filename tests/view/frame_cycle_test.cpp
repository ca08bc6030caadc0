// The view set-up, where the camera stands, and the frames over four pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/console.h"
#include "view/ray_caster.h"
#include "view/view_fixture.h"

namespace {

using namespace viewtest;

// Its 33 characters of 8 dots each fill 264 dots, so centred it starts in column 5 and covers dots
// 32 to 295 of its row.
const std::string entranceMessage = "Eingang! Von hier kommen Sie her!";

std::vector<uint8_t> pageCopy(int page) { return pageRows(page); }

class FrameCycle : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        worldReset();
        viewReset();
        mazeFromPicture(
            {
                "+-+-+ +-+",
                "|     | |",
                "+ +-+ + +",
                "| |     |",
                "+-+-+-+ +",
            },
            3, 4);
    }
};

// --- set-up ---

TEST_F(FrameCycle, SetUpPlacesTheCameraAndPaintsSkyAndGround) {
    setUpView();
    EXPECT_EQ(view.camera.x, 2.425f);
    EXPECT_EQ(view.camera.y, 0.425f);
    EXPECT_EQ(view.camera.heading, 90.0f);
    EXPECT_EQ(view.camera.cosHeading, 0.0f);
    EXPECT_EQ(view.camera.sinHeading, 1.0f);
    EXPECT_EQ(view.camera.stepSize, 0.1f);
    EXPECT_EQ(view.camera.turnStep, 9.0f);
    EXPECT_NEAR(viewConstants::projectionSquare, 2366.69f, 0.01f);
    EXPECT_EQ(viewConstants::wallTopFactor, 0.4814814f);
    EXPECT_EQ(cellInterior, 0.85f);
    EXPECT_EQ(viewConstants::wallClearanceFar, 0.85f);
    EXPECT_EQ(viewConstants::wallClearanceNear, 0.3f);
    EXPECT_EQ(viewConstants::pi, 3.14159274f);
    EXPECT_NEAR(viewConstants::degreesToRadians, 0.0174532925f, 1e-9f);

    EXPECT_EQ(machine.console.kind, ScreenKind::Graphics);
    EXPECT_EQ(machine.graphics.activePage, backgroundPage);
    EXPECT_EQ(machine.graphics.visiblePage, backgroundPage);
    EXPECT_EQ(view.frameState.drawPage, 0);
    std::vector<uint8_t> expected(pageSize, 6);
    std::memset(expected.data(), 9, horizonRow * screenWidth);
    EXPECT_EQ(pageCopy(backgroundPage), expected);
    EXPECT_EQ(pageCopy(0), std::vector<uint8_t>(pageSize, 0));
}

// The constants are written out as the singles the game once computed at
// its start; computed here at run time again, they must be the very same.
TEST(ViewConstants, AreTheSinglesComputedAtRunTime) {
    volatile float one = 1.0f, projection = 48.64865f, halfTurn = 180.0f;
    const float pi = 4.0f * std::atan(one);
    struct Case {
        const char* name;
        float constant, computed;
    } cases[] = {
        {"pi", viewConstants::pi, pi},
        {"pi from the double arc tangent", viewConstants::pi,
         4.0f * static_cast<float>(std::atan(static_cast<double>(one)))},
        {"degreesToRadians", viewConstants::degreesToRadians, pi / halfTurn},
        {"projectionSquare", viewConstants::projectionSquare, projection * projection},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::bit_cast<uint32_t>(c.constant), std::bit_cast<uint32_t>(c.computed)) << c.name;
}

TEST_F(FrameCycle, CameraCellAndStripFlags) {
    struct Case {
        float x, y;
        int cellX, cellY;
        bool inStripX, inStripY;
    } cases[] = {
        {2.425f, 0.425f, 3, 1, false, false},  // the start for entrance column 3
        {2.9f, 1.2f, 3, 2, true, false},
        {2.0f, 1.86f, 3, 2, false, true},
        {1.95f, 0.9f, 2, 1, true, true},       // a junction post square
        {1.425f, -0.14f, 2, 0, false, true},   // the entrance opening
        {-0.15f, -0.15f, 0, 0, false, false},  // exactly 0.15 from the edge: floor
        {std::nextafter(-0.15f, 0.0f), std::nextafter(-0.15f, 0.0f), 0, 0, true, true},
    };
    for (const Case& c : cases) {
        view.camera.x = c.x;
        view.camera.y = c.y;
        locateCamera();
        EXPECT_EQ(view.cameraCell.cellX, c.cellX) << c.x;
        EXPECT_EQ(view.cameraCell.cellY, c.cellY) << c.y;
        EXPECT_EQ(view.cameraCell.inStripX, c.inStripX) << c.x;
        EXPECT_EQ(view.cameraCell.inStripY, c.inStripY) << c.y;
    }
}

// --- frames ---

TEST_F(FrameCycle, PagesRotateWithThePreviousFrameOnView) {
    setUpView();
    struct Step {
        int drawn, onViewWhileDrawing;
    } steps[] = {{1, 0}, {2, 1}, {3, 2}, {0, 3}, {1, 0}, {2, 1}};
    for (const Step& s : steps) {
        beginFrame();
        EXPECT_EQ(view.frameState.drawPage, s.drawn);
        EXPECT_EQ(machine.graphics.activePage, s.drawn);
        EXPECT_EQ(machine.graphics.visiblePage, s.onViewWhileDrawing);
        finishFrame();
        EXPECT_EQ(machine.graphics.activePage, s.drawn);
        EXPECT_EQ(machine.graphics.visiblePage, s.drawn);
    }
}

TEST_F(FrameCycle, EachFrameStartsFromTheBackground) {
    setUpView();
    for (int frame = 0; frame < 4; ++frame) drawFrame();
    ASSERT_EQ(view.frameState.drawPage, 0);
    ASSERT_NE(pageCopy(1), pageCopy(backgroundPage));
    beginFrame();
    EXPECT_EQ(pageCopy(1), pageCopy(backgroundPage));
}

// A value that is no colour of the palette, left on every drawing page
// before a frame: a pixel the frame does not write keeps it.
constexpr uint8_t stray = 0xEE;

void fillDrawingPages() {
    for (int page = 0; page < backgroundPage; ++page) std::memset(machine.graphics.pages[page], stray, pageSize);
}

// The frame with the background copied onto its page first, its columns
// drawn one by one.
std::vector<uint8_t> frameOverTheBackground() {
    beginFrame();
    for (int c = 0; c < screenWidth; ++c) castColumn(c);
    finishFrame();
    return pageCopy(machine.graphics.visiblePage);
}

TEST_F(FrameCycle, AFrameWritesEveryPixelOfItsPage) {
    struct Case {
        const char* what;
        float x, y, heading;
        std::string message;
    } cases[] = {
        {"down the maze from the start", 2.425f, 0.425f, 90.0f, ""},
        {"a wall close ahead", 2.425f, 0.8f, 180.0f, ""},
        {"across the maze", 0.425f, 0.425f, 30.0f, ""},
        {"out from the entrance opening, no column paints", 2.425f, -0.14f, 270.0f, ""},
        {"back out through the entrance, with the message", 2.425f, 0.6f, 250.0f, entranceMessage},
    };
    for (const Case& c : cases) {
        setUpView();
        placeCamera(c.x, c.y, c.heading);
        fillDrawingPages();
        view.frameState.pendingMessage = c.message;
        drawFrame();
        std::vector<uint8_t> drawn = pageCopy(machine.graphics.visiblePage);
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), stray), 0) << c.what;

        fillDrawingPages();
        view.frameState.pendingMessage = c.message;
        EXPECT_EQ(frameOverTheBackground(), drawn) << c.what;
    }
}

TEST_F(FrameCycle, OnlyFinishedPagesComeIntoView) {
    setUpView();
    headless.record = true;
    headlessSnapshot();
    // Drops what was recorded so far, so that the count below covers drawFrame alone.
    headless.snapshots.clear();
    drawFrame();
    // The blank page 0 is on view while page 1 is drawn, but a blank page is
    // no picture of its own; then page 1 comes into view complete.
    ASSERT_EQ(headless.snapshots.size(), 1u);
    EXPECT_EQ(headless.snapshots[0].page, pageCopy(1));
    EXPECT_NE(headless.snapshots[0].page, pageCopy(backgroundPage));
}

TEST_F(FrameCycle, APendingMessageIsDrawnIntoOneFrameOnly) {
    setUpView();
    drawFrame();
    std::vector<uint8_t> plain = pageCopy(1);

    view.frameState.pendingMessage = entranceMessage;
    view.frameState.drawPage = 0;  // draw the same picture on page 1 again
    drawFrame();
    EXPECT_TRUE(view.frameState.pendingMessage.empty());
    EXPECT_EQ(view.frameState.messageShade, 14);
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 5);
    std::vector<uint8_t> withMessage = pageCopy(1);
    int letters = 0;
    for (int i = 0; i < pageSize; ++i) {
        if (withMessage[i] == plain[i]) continue;
        int x = i % screenWidth, y = i / screenWidth;
        ASSERT_TRUE(x >= 32 && x <= 295 && y >= 8 && y <= 15) << x << "," << y;
        ASSERT_EQ(withMessage[i], 14) << x << "," << y;
        ++letters;
    }
    EXPECT_GT(letters, 100);

    view.frameState.drawPage = 0;
    drawFrame();
    EXPECT_EQ(pageCopy(1), plain);
}

TEST_F(FrameCycle, TheMessageIsCentredOnItsRow) {
    struct Case {
        std::string text;
        int column;
    } cases[] = {{entranceMessage, 5}, {"ab", 20}, {"abc", 20}, {std::string(40, 'x'), 1}};
    for (const Case& c : cases) {
        setUpView();
        beginFrame();
        view.frameState.pendingMessage = c.text;
        finishFrame();
        EXPECT_EQ(cursorRow(), 2) << c.text;
        EXPECT_EQ(cursorColumn(), c.column) << c.text;
    }
}

}  // namespace
