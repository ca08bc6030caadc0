// The carving: one clock value gives one maze, every maze is perfect, and
// the stack holds even the deepest straight-running carving.
#include <gtest/gtest.h>

#include "maze/maze_support.h"
#include "machine/clock_random.h"

using namespace mazetest;

namespace {

void expectCarvedPerfectMaze() {
    int n = world.maze.n, m = world.maze.m;
    EXPECT_EQ(openInteriorSegments(), n * m - 1);
    std::vector<std::vector<int>> dist = distancesFrom(1, 1);
    for (int y = 1; y <= m; ++y)
        for (int x = 1; x <= n; ++x) {
            EXPECT_GE(dist[x][y], 0) << "cell " << x << "," << y << " unreached";
            EXPECT_EQ(world.maze.cellMark(x, y), -1);
        }
    BorderOpenings border = borderOpenings();
    EXPECT_TRUE(border.top.empty());
    EXPECT_TRUE(border.bottom.empty());
    EXPECT_EQ(border.sides, 0);
    EXPECT_EQ(world.pathStack.stackCount, 0);
}

TEST(CarveMaze, EveryMazeIsPerfectWithItsBorderIntact) { forEveryMaze(MazeStage::carved, expectCarvedPerfectMaze); }

TEST(CarveMaze, OneClockValueGivesOneMaze) {
    startMaze(45296.07, 12, 9, 0.4f);
    carveMaze();
    std::vector<int16_t> h = world.maze.hWall.values, v = world.maze.vWall.values;
    startMaze(45296.07, 12, 9, 0.4f);
    carveMaze();
    EXPECT_EQ(world.maze.hWall.values, h);
    EXPECT_EQ(world.maze.vWall.values, v);
    // A second later: another seed (hundredths apart may share one).
    startMaze(45297.07, 12, 9, 0.4f);
    carveMaze();
    EXPECT_NE(world.maze.hWall.values, h);
}

// 3 x 2, p = 0.5, the clock at 3600.08 s.
//
// The seed. 3600.08 in single precision is 3600.080078125 (= 14745928 / 2^12;
// the step there is 2^-12 and .08 * 4096 = 327.68 rounds to 328). Widened to
// a double: exponent 11 + 1023 = 0x40A, fraction 14745928 - 2^23 = 6357320
// shifted left by 29. Top word w3 = 0x40A << 4 | 6357320 >> 19 = 0x40AC;
// next word w2 = (6357320 >> 3) & 0xFFFF = 0x2029; w3 ^ w2 = 0x6085. The
// start state 327680 has low byte 0, so the seeded state is 0x608500.
// (Seeded from the double 3600.08 it would be 0x608400: another maze.)
//
// The draws x -> (x * 16598013 + 12820163) mod 2^24, r = x / 2^24:
//  r1 .9612  r2 .7822  r3 .7864  r4 .8094  r5 .3205  r6 .9847  r7 .5874
//  r8 .4312  r9 .6312 r10 .7747 r11 .3016 r12 .2859 r13 .3250 r14 .1689
// r15 .9415 r16 .1486 r17 .6398 r18 .7669 r19 .7707 r20 .0411 r21 .0718
// r22 .3921
//
// The carving:
//  start sx = floor(3 r1) + 1 = 3, sy = floor(2 r2) + 1 = 2; preferred
//  floor(4 r3) = 3 (up). Stack [(3,2)].
//  1: r4 >= p: k = floor(1 r5) = 0, preferred = floor(4 r6) = 3. (3,2) free:
//     left, up; up is among them: carve up, hWall(3,1). [(3,2) (3,1)]
//  2: r7 >= p: k = floor(2 r8) = 0, preferred = floor(4 r9) = 2. (3,2) free:
//     left only: carve left, vWall(2,2); entry 0 exhausted, the new top
//     takes its place. [(2,2) (3,1)]
//  3: r10 >= p: k = floor(2 r11) = 0, preferred = floor(4 r12) = 1. (2,2)
//     free: left, up; down is not among them: floor(2 r13) = 0 -> left;
//     carve vWall(1,2). [(2,2) (3,1) (1,2)]
//  4: r14 < p: top (1,2), preferred left. Free: up only; floor(1 r15) = 0
//     -> up; carve hWall(1,1); exhausted. [(2,2) (3,1) (1,1)]
//  5: r16 < p: top (1,1), preferred up. Free: right only; floor(r17) = 0
//     -> right; carve vWall(1,1); exhausted. [(2,2) (3,1) (2,1)]
//  6: r18 >= p: k = floor(3 r19) = 2, preferred floor(4 r20) = 0; (2,1) has
//     nothing free: removed. [(2,2) (3,1)]
//  7: r21 < p: top (3,1), nothing free: removed.   8: r22 < p: (2,2) too.
// Open: hWall(1,1), hWall(3,1), vWall(1,1), vWall(1,2), vWall(2,2); still
// closed inside: hWall(2,1) and vWall(2,1). 22 draws in all.
TEST(CarveMaze, TracedThreeByTwo) {
    startMaze(3600.08, 3, 2, 0.5f);
    carveMaze();
    // hWall rows 0..2, columns 1..3; vWall rows 1..2, columns 0..3.
    const std::vector<int16_t> hWall = {-1, -1, -1, /**/ 0, -1, 0, /**/ -1, -1, -1};
    const std::vector<int16_t> vWall = {-1, 0, -1, -1, /**/ -1, 0, 0, -1};
    EXPECT_EQ(world.maze.hWall.values, hWall);
    EXPECT_EQ(world.maze.vWall.values, vWall);
    EXPECT_EQ(machine.random.x, lcgAfter(0x608500, 22));
    expectCarvedPerfectMaze();
}

// 2 x 2, p = 0.7 (in single precision 0.699999988079071 = 11744051 / 2^24).
// The seeded state 0x2346BF is chosen so that the first step draws exactly
// that value: 342.2 s in single precision is 342.20001220703125, double bits
// 0x4075633340000000, w3 ^ w2 = 0x4075 ^ 0x6333 = 0x2346; the low byte 0xBF
// is set beforehand (the seed keeps it). Four steps back from 11744051
// through the generator gives 0x2346BF.
//
// The draws: r1 .9044 r2 .2134 r3 .8974 r4 = float(0.7) r5 .6663 r6 .8323
// r7 .5770 r8 .3018 r9 .1882 r10 .5343 r11 .9176 r12 .1906 r13 .0406
//
//  start (floor(2 r1) + 1, floor(2 r2) + 1) = (2, 1), preferred floor(4 r3) = 3.
//  1: r4 < p fails in single precision: k = floor(r5) = 0, preferred =
//     floor(4 r6) = 3. Free: down, left; up is not: floor(2 r7) = 1 -> left,
//     carve vWall(1,1). [(2,1) (1,1)]
//  2: r8 < p: top (1,1), free: down only, floor(r9) = 0: carve hWall(1,1).
//  3: r10 < p: top (1,2), free: right only, floor(r11) = 0: carve vWall(1,2).
//  4: r12 < p: (2,2) has nothing free.  5: r13 < p: (2,1) neither. Done.
// 13 draws. Compared in double, r4 < 0.7 would hold, the step would take the
// top entry without r5 and r6, and the carving would end after 14 draws.
TEST(CarveMaze, ADrawEqualToSinglePrecisionPIsNotBelowIt) {
    startMaze(342.20, 2, 2, 0.7f);
    machine.random.x = 0xBF;
    carveMaze();
    EXPECT_EQ(lcgAfter(0x2346BF, 4), 11744051u);
    EXPECT_EQ(11744051.0f / 16777216.0f, 0.7f);
    EXPECT_EQ(world.maze.hWall.values, (std::vector<int16_t>{-1, -1, 0, -1, -1, -1}));
    EXPECT_EQ(world.maze.vWall.values, (std::vector<int16_t>{-1, 0, -1, -1, 0, -1}));
    EXPECT_EQ(machine.random.x, lcgAfter(0x2346BF, 13));
}

// One cell: one step, which finds nothing free: 3 + 1 draws when it goes
// straight on (p = 1), 3 + 3 when it picks an entry (p = 0).
TEST(CarveMaze, SingleCellOpensNothing) {
    for (auto [p, draws] : {std::pair{1.0f, 4}, std::pair{0.0f, 6}}) {
        startMaze(777.77, 1, 1, p);
        seedRandom(clockSeconds());
        uint32_t seeded = machine.random.x;
        carveMaze();
        EXPECT_EQ(machine.random.x, lcgAfter(seeded, draws)) << p;
        EXPECT_EQ(openInteriorSegments(), 0);
        EXPECT_EQ(world.maze.cellMark(1, 1), -1);
        EXPECT_EQ(world.pathStack.stackCount, 0);
    }
}

// The largest maze carved straight on: most carvings need more than 601
// stack entries (an entry past 600 is left written afterwards), and every
// one of them stays within n x m.
TEST(CarveMaze, StraightRunningLargestMazeFitsItsStack) {
    int deep = 0;
    const int runs = 60;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE(testing::Message() << "clock " << 13.13 + i * 1433.71);
        startMaze(13.13 + i * 1433.71, 39, 24, 1.0f);
        carveMaze();
        expectCarvedPerfectMaze();
        bool past601 = false;
        for (size_t e = 601; e < world.pathStack.x.size(); ++e) past601 = past601 || world.pathStack.x[e] != 0;
        deep += past601;
    }
    EXPECT_GT(deep, runs / 2);
}

}  // namespace
