// Whole frames of a fixed maze compared pixel for pixel with the pictures
// under view/golden. IRR_UPDATE_GOLDEN=1 rewrites them; look at each new
// picture before keeping it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_png.h"
#include "machine/palette.h"
#include "view/view_fixture.h"

namespace {

using namespace viewtest;

// Entrance in column 2, exit in column 4.
// clang-format off
const std::vector<std::string> goldenMaze = {
    "+-+ +-+-+-+",
    "|   |     |",
    "+-+ + +-+ +",
    "| | |   | |",
    "+ + +-+ + +",
    "|   |   | |",
    "+ +-+ +-+ +",
    "|     |   |",
    "+-+-+-+ +-+",
};
// clang-format on

std::string goldenPath(const std::string& name) { return std::string(IRR_TEST_DATA) + "/view/golden/" + name + ".png"; }

bool updatingGoldens() {
    const char* flag = std::getenv("IRR_UPDATE_GOLDEN");
    return flag && std::string(flag) == "1";
}

// The colour number of every pixel of a stored picture; -1 for a colour
// outside the palette.
std::vector<int> colourNumbers(const PngImage& picture) {
    std::vector<int> numbers;
    for (uint32_t rgb : picture.pixels) {
        int number = -1;
        for (int k = 0; k < 16; ++k)
            if (paletteRgb[k] == rgb) number = k;
        numbers.push_back(number);
    }
    return numbers;
}

void expectMatchesGolden(const std::string& name) {
    if (updatingGoldens()) {
        std::vector<uint32_t> picture;
        for (uint8_t colour : pageRows(machine.graphics.visiblePage)) picture.push_back(paletteRgb[colour]);
        ASSERT_TRUE(writePng(goldenPath(name), screenWidth, screenHeight, picture.data())) << goldenPath(name);
        return;
    }
    // The page itself is compared, colour number for colour number.
    const std::vector<uint8_t> shown = pageRows(machine.graphics.visiblePage);
    PngImage golden;
    ASSERT_TRUE(readPng(goldenPath(name), golden)) << "missing " << goldenPath(name);
    ASSERT_EQ(golden.width, screenWidth);
    ASSERT_EQ(golden.height, screenHeight);
    std::vector<int> expected = colourNumbers(golden);
    int differing = 0, firstX = -1, firstY = -1;
    for (int i = 0; i < pageSize; ++i)
        if (expected[i] != shown[i] && differing++ == 0) {
            firstX = i % screenWidth;
            firstY = i / screenWidth;
        }
    EXPECT_EQ(differing, 0) << name << ": first difference at " << firstX << "," << firstY;
}

void frameAt(float x, float y, float headingDegrees, const std::string& message = "") {
    headlessReset();
    worldReset();
    viewReset();
    mazeFromPicture(goldenMaze, 2, 4);
    setUpView();
    placeCamera(x, y, headingDegrees);
    view.frameState.pendingMessage = message;
    drawFrame();
}

TEST(GoldenFrames, StartLookingDownTheCorridor) {
    headlessReset();
    worldReset();
    viewReset();
    mazeFromPicture(goldenMaze, 2, 4);
    setUpView();
    drawFrame();
    expectMatchesGolden("start_corridor");
}

TEST(GoldenFrames, LookingBackOutThroughTheEntrance) {
    frameAt(1.425f, 0.6f, 250.0f);
    expectMatchesGolden("entrance_plain");
}

TEST(GoldenFrames, EntranceMessageOverTheView) {
    frameAt(1.425f, -0.14f, 90.0f, "Eingang! Von hier kommen Sie her!");
    expectMatchesGolden("entrance_message");
}

TEST(GoldenFrames, ObliqueViewAcrossJunctions) {
    frameAt(3.4f, 0.4f, 125.0f);
    expectMatchesGolden("oblique");
}

TEST(GoldenFrames, OutThroughTheExit) {
    frameAt(3.425f, 3.3f, 80.0f);
    expectMatchesGolden("exit_plain");
}

}  // namespace
