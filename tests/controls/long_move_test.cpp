// Steps far longer than a cell (Page Up held down): the camera stays inside
// the maze and never passes a wall or a post.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "controls/walk_fixture.h"

namespace {

using namespace walk;

// 8 x 6 cells split into rooms that only walls part: no opening joins two
// rooms, so a camera found in another room has gone through a wall.
//   A (1..3, 1..3), entrance above column 2
//   B (4, 1..3), a corridor one cell wide
//   C (5..8, 1..2)
//   D (5..8, 3), a corridor one cell high
//   E (1..8, 4..6), exit below column 6; its inner junction posts stand free
constexpr int n = 8, m = 6, entranceColumn = 2, exitColumn = 6;

char roomOf(int x, int y) {
    if (y < 1) y = 1;  // the entrance opening belongs to the room below it
    if (y >= 4) return 'E';
    if (x <= 3) return 'A';
    if (x == 4) return 'B';
    return y == 3 ? 'D' : 'C';
}

void buildRooms() {
    buildClosedMaze(n, m, entranceColumn, exitColumn);
    for (int y = 1; y <= m; ++y)
        for (int x = 1; x < n; ++x)
            if (roomOf(x, y) == roomOf(x + 1, y)) openRight(x, y);
    for (int y = 1; y < m; ++y)
        for (int x = 1; x <= n; ++x)
            if (roomOf(x, y) == roomOf(x, y + 1)) openBelow(x, y);
}

struct Spot {
    int16_t cellX, cellY;
    bool inStripX, inStripY;
};

Spot spotOf(float x, float y) {
    Spot s;
    s.cellX = static_cast<int16_t>(std::floor(x) + 1.0f);
    s.cellY = static_cast<int16_t>(std::floor(y) + 1.0f);
    s.inStripX = static_cast<float>(s.cellX) - x < 0.15f;
    s.inStripY = static_cast<float>(s.cellY) - y < 0.15f;
    return s;
}

// Where a frame may leave the camera: finite, on the grids, in its room,
// on a floor or in an opening, never in a present segment or in a post.
void expectSane(char room) {
    const float x = view.camera.x, y = view.camera.y;
    ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << x << ", " << y;
    Spot s = spotOf(x, y);
    ASSERT_GE(s.cellX, 1) << x;
    ASSERT_LE(s.cellX, n) << x;
    ASSERT_GT(y, -0.15f);  // at most into the entrance opening
    ASSERT_LT(y, static_cast<float>(m));
    ASSERT_EQ(roomOf(s.cellX, s.cellY), room) << x << ", " << y;
    ASSERT_FALSE(s.inStripX && s.inStripY) << "in a post at " << x << ", " << y;
    if (s.inStripX) {
        ASSERT_EQ(world.maze.vWall(s.cellX, s.cellY), wallOpen) << x << ", " << y;
    }
    if (s.inStripY) {
        ASSERT_EQ(world.maze.hWall(s.cellX, s.cellY), wallOpen) << x << ", " << y;
    }
}

// A fixed sequence of the six walking and turning keys.
struct KeyDice {
    uint32_t state = 12345;
    const std::string& next() {
        static const std::string keys[] = {up, up, down, ctrlLeft, ctrlRight, left, right};
        state = state * 1103515245u + 12345u;
        return keys[(state >> 16) % 7];
    }
};

void pressPageUp(int times) {
    for (int i = 0; i < times; ++i) frame(pageUp);
}

// Every frame is drawn as in the game, so the ray caster starts from each
// place the walk reaches.
void walkRandomly(float startX, float startY, int keys, int& exits) {
    place(startX, startY, 90);
    const char room = roomOf(static_cast<int>(std::floor(startX)) + 1, static_cast<int>(std::floor(startY)) + 1);
    KeyDice dice;
    dice.state += static_cast<uint32_t>(startX * 7 + startY * 13);
    for (int i = 0; i < keys; ++i) {
        if (drawnFrame(dice.next())) {
            // Out through the exit, between the posts of its opening.
            ASSERT_EQ(room, 'E');
            ASSERT_GE(view.camera.y, static_cast<float>(m));
            ASSERT_GE(view.camera.x, exitColumn - 0.85f);
            ASSERT_LE(view.camera.x, exitColumn - 0.3f);
            ++exits;
            place(startX, startY, view.camera.heading);
            continue;
        }
        expectSane(room);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

class LongMoves : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { buildRooms(); }
};

// 400 Page Ups from 0.1 leave the step size near 6e37; 420 overflow it.
TEST_P(LongMoves, WalkingEverywhereStaysInsideItsRoom) {
    pressPageUp(GetParam());
    ASSERT_GT(view.camera.stepSize, 1e37f);
    ASSERT_EQ(view.camera.turnStep, 120.0f);
    const float starts[][2] = {{1.425f, 0.425f}, {3.425f, 1.425f}, {6.425f, 1.425f},
                               {7.425f, 2.425f}, {2.425f, 4.425f}, {5.425f, 5.425f}};
    int exits = 0;
    for (const auto& start : starts) {
        SCOPED_TRACE(start[0]);
        SCOPED_TRACE(start[1]);
        walkRandomly(start[0], start[1], 1500, exits);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(exits, 0);  // room E's exit was found and passed
}

INSTANTIATE_TEST_SUITE_P(PageUps, LongMoves, ::testing::Values(400, 420));

// A long step goes as far as the walls let it, whatever its length.
TEST(LongMove, StopsAtTheFirstWallAhead) {
    struct Case {
        float x, y, heading;
        float wantX, wantY;
    };
    const Case cases[] = {
        {5.425f, 4.425f, 0, 8.0f - 0.3f, 4.425f},     // along row 5 of E to the right border
        {7.425f, 4.425f, 180, 1.0f - 0.85f, 4.425f},  // to the left border
        {3.425f, 0.425f, 90, 3.425f, 3.0f - 0.3f},    // down corridor B to the wall of E
        {3.425f, 2.425f, 270, 3.425f, 1.0f - 0.85f},  // up corridor B to the top border
        {0.425f, 1.425f, 0, 3.0f - 0.3f, 1.425f},     // across A to the wall of B
        {7.425f, 0.425f, 90, 7.425f, 2.0f - 0.3f},    // down C to the wall of D
    };
    for (float step : {9.5f, 1.0e20f, INFINITY}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(step);
            SCOPED_TRACE(c.heading);
            buildRooms();
            place(c.x, c.y, c.heading);
            view.camera.stepSize = step;
            frame(up);
            EXPECT_NEAR(view.camera.x, c.wantX, 1e-6);
            EXPECT_NEAR(view.camera.y, c.wantY, 1e-6);
        }
    }
}

// From the far edge of an opening, a step a little shorter than a cell
// reaches past the next floor into the strip beyond it: it stops at that
// wall at once, never ending a frame inside it.
TEST(LongMove, AStepJustUnderACellStopsAtTheWallBeyondAnOpening) {
    for (float step : {0.86f, 0.931f, 0.99f}) {
        SCOPED_TRACE(step);
        buildRooms();
        place(1.95f, 0.425f, 0);  // in the opening between cells 2 and 3 of room A
        view.camera.stepSize = step;
        frame(up);
        EXPECT_EQ(view.camera.x, 3.0f - 0.3f);
        expectSane('A');
    }
}

// A walled cell (2, 2) inside an open ring of 3 x 3 cells. Its high corner
// post touches the ring cell (3, 3) diagonally; a long diagonal step from
// there must not slip over that post into the walled cell, as a step cut into
// diagonal pieces would (the post's cell is (2, 2)).
TEST(LongMove, NoDiagonalSlipOverAPostIntoAWalledCell) {
    for (float heading : {200.0f, 225.0f, 250.0f}) {
        for (float step : {1.5f, 9.5f, INFINITY}) {
            SCOPED_TRACE(heading);
            SCOPED_TRACE(step);
            buildClosedMaze(3, 3, 1, 3);
            for (int y = 1; y <= 3; ++y)
                for (int x = 1; x <= 2; ++x)
                    if (y != 2) openRight(x, y);
            for (int y = 1; y <= 2; ++y)
                for (int x = 1; x <= 3; ++x)
                    if (x != 2) openBelow(x, y);
            place(2.3f, 2.3f, heading);
            view.camera.stepSize = step;
            frame(up);
            Spot s = spotOf(view.camera.x, view.camera.y);
            EXPECT_FALSE(s.cellX == 2 && s.cellY == 2) << view.camera.x << ", " << view.camera.y;
            EXPECT_FALSE(s.inStripX && s.inStripY) << view.camera.x << ", " << view.camera.y;
            frame(left);
            s = spotOf(view.camera.x, view.camera.y);
            EXPECT_FALSE(s.cellX == 2 && s.cellY == 2) << view.camera.x << ", " << view.camera.y;
        }
    }
}

// A diagonal long step slides along the wall it meets instead of stopping.
TEST(LongMove, SlidesAlongAWall) {
    buildRooms();
    place(1.425f, 4.425f, 30);    // E, toward +x and a little +y
    view.camera.stepSize = 4.0f;  // 3.46 along x, 2 along y
    frame(up);
    EXPECT_NEAR(view.camera.x, 1.425f + 4.0f * std::cos(30 * viewConstants::degreesToRadians), 1e-5);
    EXPECT_EQ(view.camera.y, 6.0f - 0.3f);
}

// Page Down after an overflowed step size leaves the turn step infinite: a
// turn by it would make the heading not a number, so it is not made, and the
// walk goes on along the old heading.
TEST(LongMove, AnInfiniteTurnIsNotMade) {
    buildRooms();
    place(2.425f, 1.425f, 90);
    pressPageUp(420);
    frame(pageDown);
    ASSERT_TRUE(std::isinf(view.camera.turnStep));
    for (const std::string& key : {left, right}) {
        frame(key);
        EXPECT_EQ(view.camera.heading, 90.0f);
    }
    frame(up);
    EXPECT_NEAR(view.camera.x, 2.425f, 1e-6);
    EXPECT_EQ(view.camera.y, 3.0f - 0.3f);
    drawFrame();  // a picture along a finite heading
}

// A move takes its parts as they come: one that is not a number, or is
// infinite, must still leave the camera inside the maze.
TEST(LongMove, MovesThatAreNotFinite) {
    struct Case {
        float dx, dy;
        float wantX, wantY;
    };
    const Case cases[] = {
        {INFINITY, 0, 8.0f - 0.3f, 4.425f},
        {-INFINITY, NAN, 1.0f - 0.85f, 4.425f},
        {NAN, INFINITY, 2.425f, 6.0f - 0.3f},
        {NAN, NAN, 2.425f, 4.425f},
        {-INFINITY, -INFINITY, 1.0f - 0.85f, 4.0f - 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        SCOPED_TRACE(c.dy);
        buildRooms();
        place(2.425f, 4.425f, 90);
        locateCamera();
        moveCamera(c.dx, c.dy);
        clampToWalls();
        EXPECT_EQ(view.camera.x, c.wantX);
        EXPECT_EQ(view.camera.y, c.wantY);
    }
}

}  // namespace
