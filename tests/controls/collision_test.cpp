// Walls, junction posts, the entrance opening, the exit and the end screen.
#include <gtest/gtest.h>

#include <string>

#include "controls/controls_state.h"
#include "controls/walk_fixture.h"
#include "machine/console.h"
#include "machine/graphics.h"

namespace {

using namespace walk;

const std::string entranceMessage = "Eingang! Von hier kommen Sie her!";
const std::string congratulation = "Gratuliere! :-) Sie haben den Ausgang gefunden";

// 4 x 3 cells, all segments present; entrance above column 2, exit below
// column 3. Cell (2, 2) spans [1, 2) x [1, 2), its floor [1, 1.85) x [1, 1.85).
class Collision : public ::testing::Test {
protected:
    void SetUp() override { buildClosedMaze(4, 3, 2, 3); }
};

// --- walls ---

TEST_F(Collision, RepeatedStepsStopExactlyAtTheClearance) {
    struct Case {
        float heading;
        bool openAhead;
        float wantX, wantY;
    };
    const Case cases[] = {
        {0, false, 2.0f - 0.3f, 1.425f},     // vWall(2, 2)
        {180, false, 2.0f - 0.85f, 1.425f},  // vWall(1, 2)
        {90, false, 1.425f, 2.0f - 0.3f},    // hWall(2, 2)
        {270, false, 1.425f, 2.0f - 0.85f},  // hWall(2, 1)
        {0, true, 3.0f - 0.3f, 1.425f},      // on through the opening to vWall(3, 2)
        {90, true, 1.425f, 3.0f - 0.3f},     // to the bottom border
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        SCOPED_TRACE(c.openAhead);
        SetUp();
        if (c.openAhead && c.heading == 0) openRight(2, 2);
        if (c.openAhead && c.heading == 90) openBelow(2, 2);
        place(1.425f, 1.425f, c.heading);
        frames(up, 25);
        EXPECT_EQ(view.camera.x, c.wantX);
        EXPECT_EQ(view.camera.y, c.wantY);
    }
}

// In an opening the posts at its two ends hold the camera across it,
// whatever the segments beside them.
TEST_F(Collision, PostsBesideAnOpening) {
    struct Case {
        const char* what;
        float x, y, heading;
        float wantX, wantY;
    };
    const Case cases[] = {
        {"in vWall(2, 2), toward +y", 1.925f, 1.425f, 90, 1.925f, 2.0f - 0.3f},
        {"in vWall(2, 2), toward -y", 1.925f, 1.425f, 270, 1.925f, 2.0f - 0.85f},
        {"in hWall(2, 2), toward +x", 1.425f, 1.925f, 0, 2.0f - 0.3f, 1.925f},
        {"in hWall(2, 2), toward -x", 1.425f, 1.925f, 180, 2.0f - 0.85f, 1.925f},
        {"on the floor: through", 1.425f, 1.425f, 90, 1.425f, 3.0f - 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openRight(2, 2);
        openBelow(2, 2);
        openBelow(2, 1);
        openBelow(3, 1);
        openBelow(3, 2);
        openRight(1, 2);
        openRight(1, 3);
        openRight(2, 3);
        place(c.x, c.y, c.heading);
        frames(up, 25);
        EXPECT_EQ(view.camera.x, c.wantX);
        EXPECT_EQ(view.camera.y, c.wantY);
    }
}

// A diagonal step over both faces at once ends inside the post, seen only
// by the next frame's clamp, which puts the camera at the high corner of
// the post's cell even on a pure turn.
TEST_F(Collision, DiagonalStepIntoAPostIsCorrectedNextFrame) {
    struct Case {
        const char* what;
        float x, y, heading;
    };
    const Case cases[] = {
        {"post at the cell's own high corner", 1.8f, 1.8f, 45},
        {"post at the low corner of cell (3, 3)", 2.05f, 2.05f, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openRight(2, 2);
        openBelow(2, 2);
        openRight(2, 3);
        openBelow(3, 2);
        place(c.x, c.y, c.heading);
        frame(up);
        // Inside post (2, 2): [1.85, 2) x [1.85, 2).
        EXPECT_GE(view.camera.x, 1.85f);
        EXPECT_LT(view.camera.x, 2.0f);
        EXPECT_GE(view.camera.y, 1.85f);
        EXPECT_LT(view.camera.y, 2.0f);
        frame(left);
        EXPECT_EQ(view.camera.x, 2.0f - 0.3f);
        EXPECT_EQ(view.camera.y, 2.0f - 0.3f);
    }
}

// A short diagonal step from the entrance or exit cell across its open side
// and its opening at once would pass the post into the border beside the
// opening: there it is held at the row's face like any present segment.
// Above the entrance the camera would be caught for good, below the exit
// the walk would end through the wall.
TEST_F(Collision, DiagonalStepBesideAnOpeningStaysOutOfTheBorder) {
    struct Case {
        const char* what;
        int openRightOf, row;
        float x, y, heading;
        float wantY;
    };
    const Case cases[] = {
        {"up and left out of the entrance cell", 1, 1, 1.1f, 0.05f, 225, 1.0f - 0.85f},
        {"up and right out of the entrance cell", 2, 1, 1.8f, 0.05f, 315, 1.0f - 0.85f},
        {"down and left out of the exit cell", 2, 3, 2.1f, 2.8f, 135, 3.0f - 0.3f},
        {"down and right out of the exit cell", 3, 3, 2.8f, 2.8f, 45, 3.0f - 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        openRight(c.openRightOf, c.row);
        place(c.x, c.y, c.heading);
        view.camera.stepSize = 0.745f;  // nine Page Ups: shorter than a floor
        const float wantX = c.x + view.camera.stepSize * view.camera.cosHeading;
        EXPECT_FALSE(frame(up));
        EXPECT_EQ(view.camera.x, wantX);
        EXPECT_EQ(view.camera.y, c.wantY);
        EXPECT_EQ(view.frameState.pendingMessage, "");
        // Free to walk on: along the row to the far wall of the cell beside.
        const bool movedLeft = wantX < c.x;
        place(view.camera.x, view.camera.y, movedLeft ? 180.0f : 0.0f);
        view.camera.stepSize = 0.1f;
        frames(up, 25);
        const float farWall = static_cast<float>(c.openRightOf);
        EXPECT_EQ(view.camera.x, movedLeft ? farWall - 0.85f : farWall + 1.0f - 0.3f);
    }
}

// --- the entrance ---

TEST_F(Collision, EntranceRule) {
    struct Case {
        float y;
        float wantY;
        bool message;
    };
    const Case cases[] = {
        {-0.149f, -0.149f, false},
        {-0.15f, -0.14f, true},
        {-0.6f, -0.14f, true},
        {0.425f, 0.425f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        view.frameState.pendingMessage.clear();
        controls.lastKey = 'x';  // a character, not "x": GCC 12 warns wrongly of an overlap in that assignment
        view.camera.y = c.y;
        EXPECT_FALSE(testEntranceAndExit());
        EXPECT_EQ(view.camera.y, c.wantY);
        EXPECT_EQ(view.frameState.pendingMessage, c.message ? entranceMessage : "");
    }
}

int yellowPixelsInRowTwo() {
    int count = 0;
    for (int y = 8; y < 16; ++y)
        for (int x = 0; x < screenWidth; ++x) count += pagePixel(machine.graphics.visiblePage, x, y) == 14;
    return count;
}

TEST_F(Collision, WalkingOutOfTheEntranceShowsTheMessageOverTheNextFrame) {
    // From the start, heading back up into the opening: 0.425, 0.325, ...
    // -0.075, then -0.175 is at or beyond -0.15.
    view.camera.heading = 270;
    drawnFrame(left);   // turned to 261 ...
    drawnFrame(right);  // ... and back, 270 with fresh cos and sin
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(drawnFrame(up));
        EXPECT_TRUE(view.frameState.pendingMessage.empty());
    }
    EXPECT_NEAR(view.camera.y, -0.075f, 1e-5);
    EXPECT_FALSE(drawnFrame(up));
    EXPECT_EQ(view.camera.y, -0.14f);
    EXPECT_EQ(view.frameState.pendingMessage, entranceMessage);

    // Pressing on: the message again, drawn over each next frame.
    EXPECT_FALSE(drawnFrame(up));
    EXPECT_GT(yellowPixelsInRowTwo(), 0);
    EXPECT_EQ(view.camera.y, -0.14f);
    EXPECT_EQ(view.frameState.pendingMessage, entranceMessage);

    // Standing in the opening: the last message once more, then none.
    EXPECT_FALSE(drawnFrame(ctrlLeft));
    EXPECT_GT(yellowPixelsInRowTwo(), 0);
    EXPECT_TRUE(view.frameState.pendingMessage.empty());
    EXPECT_FALSE(drawnFrame(ctrlLeft));
    EXPECT_EQ(yellowPixelsInRowTwo(), 0);
}

// In row 0 the posts of the opening hold x; vWall has no row 0 to consult.
TEST_F(Collision, SidewaysInsideTheEntranceOpening) {
    place(1.425f, -0.1f, 270);
    frames(ctrlLeft, 8);
    EXPECT_EQ(view.camera.x, 2.0f - 0.85f);
    frames(ctrlRight, 12);
    EXPECT_EQ(view.camera.x, 2.0f - 0.3f);
    EXPECT_EQ(view.camera.y, -0.1f);
}

TEST_F(Collision, ALongStepUpOutOfTheEntranceEndsAtTheResetLine) {
    const float steps[] = {0.9f, 5.0f, 1.0e30f};
    for (float step : steps) {
        SCOPED_TRACE(step);
        SetUp();
        place(1.425f, 0.425f, 270);
        view.camera.stepSize = step;
        EXPECT_FALSE(frame(up));
        EXPECT_EQ(view.camera.y, -0.14f);
        EXPECT_EQ(view.camera.x, 1.425f);
        EXPECT_EQ(view.frameState.pendingMessage, entranceMessage);
    }
}

// --- the end ---

TEST_F(Collision, WalkingOutOfTheExitEndsTheWalkWithTheCongratulation) {
    place(2.425f, 2.425f, 90);  // exit cell (3, 3)
    int framesWalked = 0;
    while (!frame(up) && framesWalked < 20) ++framesWalked;
    EXPECT_EQ(framesWalked, 5);  // 2.525 ... 2.925, then 3.025
    EXPECT_GE(view.camera.y, 3.0f);
    EXPECT_EQ(view.camera.x, 2.425f);

    ASSERT_FALSE(headlessRun([] { endWalk(); }).starved);
    EXPECT_EQ(machine.console.kind, ScreenKind::Text);
    EXPECT_EQ(machine.console.columns, 80);
    EXPECT_EQ(machine.console.rows, 25);
    EXPECT_EQ(screenRow(1), congratulation + std::string(80 - congratulation.size(), ' '));
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(screenRow(row), std::string(80, ' '));
    EXPECT_EQ(cursorRow(), 2);
    EXPECT_EQ(cursorColumn(), 1);
}

TEST_F(Collision, EscEndsTheWalkOnAnEmptyScreen) {
    place(2.425f, 1.425f, 90);
    EXPECT_FALSE(frame("x"));
    EXPECT_TRUE(frame(esc));
    EXPECT_EQ(view.camera.y, 1.425f);
    ASSERT_FALSE(headlessRun([] { endWalk(); }).starved);
    EXPECT_EQ(machine.console.columns, 80);
    EXPECT_EQ(machine.console.rows, 25);
    for (int row = 1; row <= 25; ++row) EXPECT_EQ(screenRow(row), std::string(80, ' '));
    EXPECT_EQ(cursorRow(), 1);
}

// Esc read in the frame in which the camera got out through the exit (the
// joystick reads keys while it moves): the congratulation still shows.
TEST_F(Collision, EscInTheFrameThatReachesTheExit) {
    place(2.425f, 3.01f, 90);
    controls.lastKey = esc;
    EXPECT_TRUE(testEntranceAndExit());
    ASSERT_FALSE(headlessRun([] { endWalk(); }).starved);
    EXPECT_EQ(screenRow(1).substr(0, congratulation.size()), congratulation);
}

}  // namespace
