// The route arrows: every cell points one step nearer the exit.
#include <gtest/gtest.h>

#include "maze/maze_support.h"

using namespace mazetest;

namespace {

TEST(RouteArrows, ArrowsAreTheCodePageArrowBytes) {
    startMaze(0.0, 1, 1, 0.5f);
    EXPECT_EQ(RouteArrow[0], std::string(1, 27));  // left
    EXPECT_EQ(RouteArrow[1], std::string(1, 24));  // up
    EXPECT_EQ(RouteArrow[2], std::string(1, 26));  // right
    EXPECT_EQ(RouteArrow[3], std::string(1, 25));  // down
}

// From every cell, the arrows lead through open segments, one cell at a
// time, to the exit cell, whose arrow points out through the opening.
TEST(RouteArrows, FollowingTheArrowsLeadsOutThroughTheExit) {
    forEveryMaze(MazeStage::built, [] {
        int n = world.maze.n, m = world.maze.m;
        EXPECT_EQ(world.maze.cellMark(world.maze.exitColumn, m), 3);
        EXPECT_EQ(world.maze.hWall(world.maze.exitColumn, m), 0);
        std::vector<std::vector<int>> toExit = distancesFrom(world.maze.exitColumn, m);
        for (int sy = 1; sy <= m; ++sy)
            for (int sx = 1; sx <= n; ++sx) {
                int x = sx, y = sy, steps = 0;
                while (!(x == world.maze.exitColumn && y == m) && steps <= n * m) {
                    int code = world.maze.cellMark(x, y);
                    ASSERT_GE(code, 0);
                    ASSERT_LE(code, 3);
                    int toward = (code + 2) % 4;
                    ASSERT_TRUE(openTowards(x, y, toward)) << "arrow into a wall at " << x << "," << y;
                    x += stepX[toward];
                    y += stepY[toward];
                    ++steps;
                }
                EXPECT_EQ(steps, toExit[sx][sy]) << sx << "," << sy;
            }
        for (int x = 0; x <= n + 1; ++x) {
            EXPECT_EQ(world.maze.cellMark(x, 0), -1);
            EXPECT_EQ(world.maze.cellMark(x, m + 1), -1);
        }
        for (int y = 1; y <= m; ++y) {
            EXPECT_EQ(world.maze.cellMark(0, y), -1);
            EXPECT_EQ(world.maze.cellMark(n + 1, y), -1);
        }
        EXPECT_EQ(world.pathStack.stackCount, 0);
    });
}

// Codes of the traced 3 x 2 maze: the exit (3,2) marks 3; the flood enters
// (2,2) leftward (2) and (3,1) upward (3); from (2,2) on to (1,2) leftward
// (2); from there (1,1) upward (3); from (1,1) (2,1) rightward (0).
TEST(RouteArrows, TracedThreeByTwo) {
    buildMaze(3600.08, 3, 2, 0.5f);
    const int codes[2][3] = {{3, 0, 3}, {2, 2, 3}};
    for (int y = 1; y <= 2; ++y)
        for (int x = 1; x <= 3; ++x) EXPECT_EQ(world.maze.cellMark(x, y), codes[y - 1][x - 1]) << x << "," << y;
}

TEST(RouteArrows, CorridorsPointAlongThemselves) {
    for (int m : {1, 5, 24}) {
        buildMaze(1234.5, 1, m, 0.5f);
        for (int y = 1; y <= m; ++y) EXPECT_EQ(world.maze.cellMark(1, y), 3) << m << ": " << y;
    }
    for (int i = 0; i < 6; ++i) {
        buildMaze(99.0 + i * 7.77, 9, 1, 0.5f);
        for (int x = 1; x <= 9; ++x) {
            int expected = x < world.maze.exitColumn ? 2 : x > world.maze.exitColumn ? 0 : 3;
            EXPECT_EQ(world.maze.cellMark(x, 1), expected) << x << " exit " << world.maze.exitColumn;
        }
    }
}

}  // namespace
