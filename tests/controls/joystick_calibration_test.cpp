// The calibration screen and range measuring, with a scripted stick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "controls/controls_state.h"
#include "controls/joystick_calibration.h"
#include "controls/joystick_steering.h"
#include "machine/machine.h"
#include "machine/console.h"
#include "machine/graphics.h"
#include "host/headless/headless_host.h"
#include "machine/host.h"
#include "machine/joystick.h"

namespace {

// --- wide counts ---

TEST(UnwrapAxis, TakesTheNearestMultipleOf256WithTiesUpward) {
    struct Case {
        int reading;
        int16_t reference;
        int16_t wide;
    };
    // clang-format off
    const Case cases[] = {
        {5, 250, 261},       // past 255 the count grows on
        {250, 5, -6},        // below 0 it goes negative
        {228, 100, 228},     // exactly 128 above the reference counts upward
        {229, 100, -27},     // one more is nearer from below
        {100, 100, 100},
        {255, 0, -1},
        {0, 255, 256},
        {100, 32767, -32668},  // the sum wraps in 16 bits
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(unwrapAxis(c.reading, c.reference), c.wide)
            << "reading " << c.reading << " reference " << c.reference;
}

TEST(UnwrapAxis, KeepsTheLowByteAndLandsWithin128OfTheReference) {
    for (int reference = -600; reference <= 600; reference += 37) {
        for (int reading = 0; reading <= 255; ++reading) {
            int wide = unwrapAxis(reading, static_cast<int16_t>(reference));
            EXPECT_EQ(wide & 0xFF, reading);
            EXPECT_GT(wide, reference - 128);
            EXPECT_LE(wide, reference + 128);
        }
    }
}

// --- a scripted stick ---

struct Stick {
    int x = 128, y = 128;
    bool a = false, b = false;
};

void setStick(const Stick& s) {
    joystickSetAxis(0, s.x);
    joystickSetAxis(1, s.y);
    joystickSetButton(0, s.a);
    joystickSetButton(1, s.b);
}

constexpr int boxLeft = 22, boxTop = 26, boxRight = 214, boxBottom = 186;

struct Point {
    int x = -1, y = -1;
    bool operator==(const Point&) const = default;
};

// Runs the calibration with each stick state held for pollsEach polls of
// input (the last one for ever after). observe runs after the stick is set
// at every poll, with the poll's number from 1. A calibration that never
// returns is stopped with status 99.
struct CalibrationRun {
    explicit CalibrationRun(std::vector<Stick> script, int each = 12) : states(std::move(script)), pollsEach(each) {}
    std::vector<Stick> states;
    int pollsEach;
    std::function<void(long)> observe;
    long polls = 0;

    RunResult run() {
        headless.onPoll = [this] {
            ++polls;
            long limit = static_cast<long>(states.size()) * pollsEach + 400;
            if (polls > limit) hostExit(99);
            size_t index = static_cast<size_t>((polls - 1) / pollsEach);
            setStick(states[index < states.size() ? index : states.size() - 1]);
            if (observe) observe(polls);
        };
        return headlessRun([] { calibrateJoystick(); });
    }
};

// The page as it is without the cross: taken at the first read, when the
// cross still stands where it was drawn, on black.
std::vector<uint8_t> pageWithoutCross() {
    std::vector<uint8_t> page = pageRows(0);
    for (int x = 24; x <= 36; ++x) page[33 * screenWidth + x] = 0;
    for (int y = 28; y <= 38; ++y) page[y * screenWidth + 30] = 0;
    return page;
}

// The centre of the one cross on page 0, found as the pixels that differ
// from the bare page by white (15), in the shape of a 13 x 11 cross;
// (-1, -1) when the difference is anything else.
Point crossCentre(const std::vector<uint8_t>& bare) {
    const std::vector<uint8_t> page = pageRows(0);
    int minX = screenWidth, maxX = -1, minY = screenHeight, maxY = -1, count = 0;
    for (int i = 0; i < pageSize; ++i) {
        if (page[i] == bare[i]) continue;
        if ((page[i] ^ bare[i]) != 15) return {};
        int x = i % screenWidth, y = i / screenWidth;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        ++count;
    }
    if (count != 13 + 11 - 1 || maxX - minX != 12 || maxY - minY != 10) return {};
    Point centre{minX + 6, minY + 5};
    for (int x = minX; x <= maxX; ++x)
        if (page[centre.y * screenWidth + x] == bare[centre.y * screenWidth + x]) return {};
    for (int y = minY; y <= maxY; ++y)
        if (page[y * screenWidth + centre.x] == bare[y * screenWidth + centre.x]) return {};
    return centre;
}

uint8_t pixel(int x, int y) { return pagePixel(0, x, y); }

class Calibration : public ::testing::Test {
protected:
    void SetUp() override {
        headlessReset();
        controlsReset();
        headlessSetClock(1000.0);
        headlessRun([] { setGraphicsMode(4, 4); });
    }
};

// --- the screen ---

TEST_F(Calibration, ShowsTheTextsBoxAndRedLinesOnPageZero) {
    CalibrationRun calibration{{{100, 120}, {100, 120, false, true}, {100, 120}}};
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_EQ(machine.graphics.activePage, 0);
    EXPECT_EQ(machine.graphics.visiblePage, 0);

    // The three lines as printText lays them out from the top-left corner.
    std::vector<uint8_t> shown = pageRows(0);
    headlessRun([] {
        setPages(6, 6);
        clearScreen();
        printText("Bitte Joystick in alle Richtungen ins", true);
        printText("Maximum auslenken, Maximalwerte mit", true);
        printText("Knopf A l\x94schen, fortsetzen mit Knopf B", true);
    });
    EXPECT_EQ(std::memcmp(shown.data(), pageRows(6).data(), 24 * screenWidth), 0);
    int lit = 0, otherColours = 0;
    for (int i = 0; i < 24 * screenWidth; ++i) {
        lit += shown[i] == 15;
        otherColours += shown[i] != 0 && shown[i] != 15;
    }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(otherColours, 0) << "the texts are white";

    struct Expected {
        int x, y, colour;
    };
    const Expected pixels[] = {
        {22, 26, 7},   {214, 26, 7},   {22, 186, 7},  {214, 186, 7},  {60, 26, 7},   {22, 150, 7},
        {118, 26, 12}, {118, 186, 12}, {22, 106, 12}, {214, 106, 12}, {118, 60, 12}, {160, 106, 12},
        {21, 26, 0},   {215, 106, 0},  {118, 187, 0}, {60, 60, 0},    {30, 33, 0},  // where the cross was drawn, gone
                                                                                    // again
    };
    for (const Expected& p : pixels) EXPECT_EQ(shown[p.y * screenWidth + p.x], p.colour) << "at " << p.x << "," << p.y;
}

TEST_F(Calibration, AtRestTheCrossGoesToTheCrossingOfTheRedLines) {
    std::vector<uint8_t> bare;
    std::vector<Point> seen;
    CalibrationRun calibration{{{100, 120}, {100, 120}, {100, 120, false, true}, {100, 120}}};
    calibration.observe = [&](long poll) {
        if (poll == 1) {
            bare = pageWithoutCross();
            EXPECT_EQ(crossCentre(bare), (Point{30, 33})) << "drawn in the box's corner";
        }
        if (poll == 8) seen.push_back(crossCentre(bare));  // after the first pass
    };
    ASSERT_EQ(calibration.run().status, 0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Point{118, 106})) << "top-left corner (112, 101)";
    // Over the red lines the cross shows 15 XOR 12.
    EXPECT_EQ(pixel(112, 106), 3);
    EXPECT_EQ(pixel(118, 101), 3);
    EXPECT_EQ(pixel(30, 33), 0);

    const JoystickCalibration& c = controls.joystickCalibration;
    EXPECT_EQ(c.minX, 99);
    EXPECT_EQ(c.maxX, 101);
    EXPECT_EQ(c.minY, 119);
    EXPECT_EQ(c.maxY, 121);
    EXPECT_FLOAT_EQ(c.scaleX, 1.0f);
    EXPECT_FLOAT_EQ(c.offsetX, 100.0f);
    EXPECT_FLOAT_EQ(c.offsetY, 120.0f);
}

// --- the measurement ---

TEST_F(Calibration, KeepsTheExtremesAcrossTheWrapOfTheReadings) {
    // x sweeps 200 -> 250 -> 5 (count 261) and back down to 120; y goes
    // from 10 down past 0 (250 is count -6) and up again to 200, never more
    // than 128 counts between two readings.
    CalibrationRun calibration{
        {{200, 10}, {250, 60}, {5, 250}, {200, 100}, {120, 200}, {120, 200, false, true}, {120, 200}}};
    ASSERT_EQ(calibration.run().status, 0);
    const JoystickCalibration& c = controls.joystickCalibration;
    EXPECT_EQ(c.minX, 120);
    EXPECT_EQ(c.maxX, 261);
    EXPECT_EQ(c.minY, -6);
    EXPECT_EQ(c.maxY, 200);
    EXPECT_EQ(c.refX, 120);
    EXPECT_EQ(c.refY, 200);
    EXPECT_FLOAT_EQ(c.scaleX, 2.0f / 141.0f);
    EXPECT_FLOAT_EQ(c.offsetX, 381.0f * (2.0f / 141.0f) / 2.0f);
    EXPECT_FLOAT_EQ(c.scaleY, 2.0f / 206.0f);
}

TEST_F(Calibration, CursorOffsetsRoundHalvesToEven) {
    // Both axes swept over counts 0..256, so the middle is 128 and one count
    // moves the cross 96 / 128 = 0.75 pixels across and 80 / 128 = 0.625 down.
    std::vector<Stick> states = {{1, 1},
                                 {100, 100},
                                 {200, 200},
                                 {0, 0},
                                 {200, 200},
                                 {130, 132},  // 1.5 and 2.5 pixels: 2 and 2
                                 {134, 140},  // 4.5 and 7.5 pixels: 4 and 8
                                 {134, 140, false, true},
                                 {134, 140}};
    std::vector<uint8_t> bare;
    std::vector<Point> seen;
    CalibrationRun calibration{states, 12};
    calibration.observe = [&](long poll) {
        if (poll == 1) bare = pageWithoutCross();
        if (poll == 6 * 12 || poll == 7 * 12) seen.push_back(crossCentre(bare));
    };
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_EQ(controls.joystickCalibration.minX, 0);
    EXPECT_EQ(controls.joystickCalibration.maxY, 256);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (Point{118 + 2, 106 + 2}));
    EXPECT_EQ(seen[1], (Point{118 + 4, 106 + 8}));
}

TEST_F(Calibration, HoldingAKeepsTheRangeAtTheReadingPlusOrMinusOne) {
    std::vector<uint8_t> bare;
    int offCentre = 0, checked = 0;
    // A held from the start while x moves 100 -> 180 and y swings between 50 and 32.
    std::vector<Stick> states;
    for (int i = 0; i <= 8; ++i) states.push_back({100 + 10 * i, 50 - 3 * (i % 4) * 2, true});
    states.push_back({180, 50});               // A let go where it was
    states.push_back({180, 50, false, true});  // B
    states.push_back({180, 50});
    CalibrationRun calibration{states, 12};
    calibration.observe = [&](long poll) {
        if (poll == 1) bare = pageWithoutCross();
        if (poll > 8 && poll <= 9 * 12) {
            ++checked;
            if (crossCentre(bare) != Point{118, 106}) ++offCentre;
        }
    };
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_GT(checked, 0);
    EXPECT_EQ(offCentre, 0) << "the cross stays at the crossing while A is held";
    const JoystickCalibration& c = controls.joystickCalibration;
    EXPECT_EQ(c.minX, 179);
    EXPECT_EQ(c.maxX, 181);
    EXPECT_EQ(c.minY, 49);
    EXPECT_EQ(c.maxY, 51);
}

TEST_F(Calibration, APressOfBFromBeforeDoesNotEndIt) {
    setStick({100, 100, false, true});
    setStick({100, 100});  // pressed and let go at the map: latched
    CalibrationRun calibration{{{100, 100}, {100, 100}, {200, 150}, {100, 100}, {100, 100, false, true}, {100, 100}}};
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_EQ(controls.joystickCalibration.maxX, 200) << "the sweep after the old press was measured";
    EXPECT_EQ(controls.joystickCalibration.maxY, 150);
}

TEST_F(Calibration, TheCrossNeverLeavesTheBox) {
    // A restless stick, wrapping now and then, that also reaches new
    // extremes, which put the cross on the outline.
    std::vector<Stick> states;
    uint32_t r = 12345;
    for (int i = 0; i < 150; ++i) {
        r = r * 1103515245u + 12345u;
        int x = static_cast<int>((r >> 8) % 256);
        int y = static_cast<int>((r >> 20) % 256);
        states.push_back({x, y});
    }
    states.push_back({states.back().x, states.back().y, false, true});
    states.push_back(states.back());
    states.back().b = false;
    std::vector<uint8_t> bare;
    int lost = 0, onOutline = 0;
    CalibrationRun calibration{states, 4};
    calibration.observe = [&](long poll) {
        if (poll == 1) bare = pageWithoutCross();
        Point p = crossCentre(bare);
        if (p.x < boxLeft || p.x > boxRight || p.y < boxTop || p.y > boxBottom) ++lost;
        if (p.x == boxLeft || p.x == boxRight || p.y == boxTop || p.y == boxBottom) ++onOutline;
    };
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_GT(onOutline, 0);
}

TEST_F(Calibration, BHeldAfterTheLoopKeepsItWaitingWithNothingDrawn) {
    // B pressed and held while the stick moves on; let go at poll 121.
    std::vector<Stick> states = {{100, 100}, {100, 100, false, true}};
    for (int x = 110; x <= 170; x += 10) states.push_back({x, 90, false, true});
    states.push_back({170, 90, false, true});
    states.push_back({170, 90});
    CalibrationRun calibration{states, 12};
    std::vector<uint8_t> atPress;
    int changedWhileHeld = 0;
    long releasePoll = 12L * (static_cast<long>(states.size()) - 1) + 1;
    calibration.observe = [&](long poll) {
        if (poll == 12 + 8) atPress.assign(machine.graphics.pages[0], machine.graphics.pages[0] + pageSize);
        if (poll > 12 + 8 && poll < releasePoll &&
            std::memcmp(atPress.data(), machine.graphics.pages[0], pageSize) != 0)
            ++changedWhileHeld;
        if (poll == releasePoll) headlessSetClock(1234.5);
    };
    ASSERT_EQ(calibration.run().status, 0);
    EXPECT_EQ(changedWhileHeld, 0);
    EXPECT_GE(calibration.polls, releasePoll) << "returned only after B came up";
    const JoystickCalibration& c = controls.joystickCalibration;
    EXPECT_EQ(c.maxX, 101) << "no more measuring after the press";
    EXPECT_EQ(c.minY, 99);
    EXPECT_EQ(c.refX, 170) << "the stick is still followed";
    EXPECT_EQ(c.refY, 90);
    EXPECT_FLOAT_EQ(controls.frameTimer.baseTime, 1734.5f) << "the timer starts after the release";
}

}  // namespace
