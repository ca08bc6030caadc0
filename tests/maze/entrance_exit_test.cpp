// The entrance and exit: the longest top-row to bottom-row pair, ties
// broken at random, and the two openings.
#include <gtest/gtest.h>

#include "maze/maze_support.h"
#include "machine/clock_random.h"

using namespace mazetest;

namespace {

// The greatest path length over all (bottom cell, top cell) pairs, found by
// the test's own search.
int longestPair() {
    int best = -1;
    for (int i = 1; i <= world.maze.n; ++i) {
        std::vector<std::vector<int>> dist = distancesFrom(i, world.maze.m);
        for (int j = 1; j <= world.maze.n; ++j) best = std::max(best, dist[j][1]);
    }
    return best;
}

TEST(EntranceExit, ChosenPairIsALongestOne) {
    forEveryMaze(MazeStage::carved, [] {
        std::vector<int16_t> h = world.maze.hWall.values, v = world.maze.vWall.values;
        chooseEntranceAndExit();
        EXPECT_EQ(distancesFrom(world.maze.exitColumn, world.maze.m)[world.maze.entranceColumn][1], longestPair());
        for (int y = 1; y <= world.maze.m; ++y)
            for (int x = 1; x <= world.maze.n; ++x) EXPECT_EQ(world.maze.cellMark(x, y), -1);
        EXPECT_EQ(world.pathStack.stackCount, 0);
        EXPECT_EQ(world.maze.hWall.values, h);
        EXPECT_EQ(world.maze.vWall.values, v);
    });
}

TEST(EntranceExit, OpeningsAreTheTopAndBottomSegmentsOfThePair) {
    forEveryMaze(MazeStage::built, [] {
        BorderOpenings border = borderOpenings();
        EXPECT_EQ(border.top, std::vector<int>{world.maze.entranceColumn});
        EXPECT_EQ(border.bottom, std::vector<int>{world.maze.exitColumn});
        EXPECT_EQ(border.sides, 0);
    });
}

// The traced 3 x 2 maze of the carving test is the chain
// (2,1) (1,1) (1,2) (2,2) (3,2) (3,1). Its draws go on from r23:
// r23 .3818 r24 .9983 r25 .0793 r26 .9820 r27 .0244 r28 .0832.
//  exit 1 (cell (1,2)): tops at 1, 2, 3 steps, each longer than the last:
//      r23, r24, r25 each taken (1 r < 1): (exit 1, entrance 3), best 3.
//  exit 2 (cell (2,2)): 2, 3, 2; the 3 is the second tie: 2 r26 >= 1, kept.
//  exit 3 (cell (3,2)): 3, 4, 1; the 3 is the third tie: 3 r27 < 1 takes
//      (3, 1); then 4 is longer: r28 taken, (exit 3, entrance 2).
// Six draws after the carving's 22.
TEST(EntranceExit, TracedThreeByTwo) {
    startMaze(3600.08, 3, 2, 0.5f);
    carveMaze();
    chooseEntranceAndExit();
    EXPECT_EQ(world.maze.exitColumn, 3);
    EXPECT_EQ(world.maze.entranceColumn, 2);
    EXPECT_EQ(machine.random.x, lcgAfter(0x608500, 28));
    openEntranceAndExit();
    EXPECT_EQ(world.maze.hWall(2, 0), 0);
    EXPECT_EQ(world.maze.hWall(3, 2), 0);
}

TEST(EntranceExit, SingleColumnAndSingleCell) {
    for (int m : {1, 2, 13, 24}) {
        buildMaze(500.5, 1, m, 0.5f);
        EXPECT_EQ(world.maze.entranceColumn, 1) << m;
        EXPECT_EQ(world.maze.exitColumn, 1) << m;
        EXPECT_EQ(distancesFrom(1, m)[1][1], m - 1);
        EXPECT_EQ(world.maze.hWall(1, 0), 0);
        EXPECT_EQ(world.maze.hWall(1, m), 0);
    }
}

// One row: the two ends are the longest pairs, taken either way round with
// chance 1/2 each.
TEST(EntranceExit, SingleRowTakesEitherEndWithEqualChance) {
    for (int n : {2, 5, 39}) {
        int leftExit = 0;
        const int runs = 200;
        for (int i = 0; i < runs; ++i) {
            buildMaze(21.0 + i * 431.17, n, 1, 0.5f);
            const MazeGrid& maze = world.maze;
            bool leftToRight = maze.exitColumn == 1 && maze.entranceColumn == n;
            bool rightToLeft = maze.exitColumn == n && maze.entranceColumn == 1;
            ASSERT_TRUE(leftToRight || rightToLeft) << n << ": " << maze.exitColumn << "," << maze.entranceColumn;
            leftExit += leftToRight;
        }
        EXPECT_GT(leftExit, runs * 35 / 100) << n;
        EXPECT_LT(leftExit, runs * 65 / 100) << n;
    }
}

}  // namespace
