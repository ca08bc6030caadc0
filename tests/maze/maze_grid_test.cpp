// The grids over their index ranges, the direction table, the shared stack.
#include <gtest/gtest.h>

#include "maze/maze_support.h"

using namespace mazetest;

namespace {

// Both ends are included.
struct Range {
    int x0, x1, y0, y1;
};
void expectRange(const Grid& g, Range r) {
    EXPECT_EQ(g.x0, r.x0);
    EXPECT_EQ(g.x1, r.x1);
    EXPECT_EQ(g.y0, r.y0);
    EXPECT_EQ(g.y1, r.y1);
    // For the 3 x 2 maze cellMark holds 5 * 4 = 20 values, hWall 3 * 3 = 9 and vWall 4 * 2 = 8.
    EXPECT_EQ(g.values.size(), static_cast<size_t>((r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1)));
}

TEST(MazeGrid, GridsCoverExactlyTheirRangesAndStartFullyWalled) {
    struct Case {
        int n, m;
        Range cellMark, hWall, vWall;
    } cases[] = {
        {1, 1, {0, 2, 0, 2}, {1, 1, 0, 1}, {0, 1, 1, 1}},
        {3, 2, {0, 4, 0, 3}, {1, 3, 0, 2}, {0, 3, 1, 2}},
        {39, 24, {0, 40, 0, 25}, {1, 39, 0, 24}, {0, 39, 1, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " x " << c.m);
        startMaze(100.0, c.n, c.m, 0.5f);
        expectRange(world.maze.cellMark, c.cellMark);
        expectRange(world.maze.hWall, c.hWall);
        expectRange(world.maze.vWall, c.vWall);
        for (int y = 0; y <= c.m + 1; ++y)
            for (int x = 0; x <= c.n + 1; ++x) {
                bool interior = x >= 1 && x <= c.n && y >= 1 && y <= c.m;
                EXPECT_EQ(world.maze.cellMark(x, y), interior ? 0 : -1) << x << "," << y;
            }
        for (int16_t v : world.maze.hWall.values) EXPECT_EQ(v, -1);
        for (int16_t v : world.maze.vWall.values) EXPECT_EQ(v, -1);
        EXPECT_EQ(world.pathStack.x.size(), static_cast<size_t>(c.n * c.m));
        EXPECT_EQ(world.pathStack.y.size(), static_cast<size_t>(c.n * c.m));
        EXPECT_EQ(world.pathStack.stackCount, 0);
    }
}

TEST(MazeGrid, DirectionsAreQuarterTurnsFromPlusX) {
    startMaze(0.0, 2, 2, 0.5f);
    // Opposite directions are two apart: 1 is (0, 1) and 3 is (0, -1).
    const Direction expected[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(directionTable[d].dx, expected[d].dx) << d;
        EXPECT_EQ(directionTable[d].dy, expected[d].dy) << d;
    }
}

TEST(MazeGrid, WallBetweenNamesTheSegmentOnThatSide) {
    startMaze(0.0, 3, 3, 0.5f);
    EXPECT_EQ(&wallBetween(2, 2, 0), &world.maze.vWall(2, 2));
    EXPECT_EQ(&wallBetween(2, 2, 1), &world.maze.hWall(2, 2));
    EXPECT_EQ(&wallBetween(2, 2, 2), &world.maze.vWall(1, 2));
    EXPECT_EQ(&wallBetween(2, 2, 3), &world.maze.hWall(2, 1));
    // The border segments of a corner cell.
    EXPECT_EQ(&wallBetween(1, 1, 2), &world.maze.vWall(0, 1));
    EXPECT_EQ(&wallBetween(1, 1, 3), &world.maze.hWall(1, 0));
    EXPECT_EQ(&wallBetween(3, 3, 0), &world.maze.vWall(3, 3));
    EXPECT_EQ(&wallBetween(3, 3, 1), &world.maze.hWall(3, 3));
}

using MazeGridDeathTest = testing::Test;

TEST_F(MazeGridDeathTest, AccessOutsideAGridStopsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startMaze(0.0, 3, 2, 0.5f);
    EXPECT_DEATH(world.maze.cellMark(5, 0), "Subscript out of range");
    EXPECT_DEATH(world.maze.cellMark(0, -1), "Subscript out of range");
    EXPECT_DEATH(world.maze.hWall(0, 1), "Subscript out of range");
    EXPECT_DEATH(world.maze.hWall(1, 3), "Subscript out of range");
    EXPECT_DEATH(world.maze.vWall(4, 1), "Subscript out of range");
    EXPECT_DEATH(world.maze.vWall(0, 0), "Subscript out of range");
}

TEST_F(MazeGridDeathTest, TheStackHoldsEveryCellOnceAndNoMore) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startMaze(0.0, 3, 2, 0.5f);
    for (int i = 0; i < 6; ++i) pushPathCell(1 + i % 3, 1 + i / 3);
    EXPECT_EQ(world.pathStack.stackCount, 6);
    EXPECT_EQ(world.pathStack.x[5], 3);
    EXPECT_EQ(world.pathStack.y[5], 2);
    EXPECT_DEATH(pushPathCell(1, 1), "Subscript out of range");
}

}  // namespace
