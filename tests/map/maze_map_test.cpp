// The text map: screen choice, glyphs in their places, arrows in yellow.
#include <gtest/gtest.h>

#include "map/maze_map.h"
#include "maze/maze_support.h"
#include "machine/console.h"

using namespace mazetest;

namespace {

std::string bytes(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}
std::string padded(std::string row, int columns) {
    row.resize(static_cast<size_t>(columns), ' ');
    return row;
}
uint8_t charAt(int row, int column) { return machine.console.chars[cellIndex(row, column)]; }
uint8_t colorAt(int row, int column) { return machine.console.colors[cellIndex(row, column)]; }

constexpr int TL = 0xDA, T = 0xC2, TR = 0xBF, L = 0xC3, X = 0xC5, R = 0xB4, BL = 0xC0, B = 0xC1, BR = 0xD9;
constexpr int H = 0xC4, V = 0xB3, left = 27, right = 26, down = 25, _ = ' ';

// The traced 3 x 2 maze: the chain (2,1) (1,1) (1,2) (2,2) (3,2) (3,1),
// entrance above (2,1), exit below (3,2).
TEST(MazeMap, TracedThreeByTwo) {
    buildMaze(3600.08, 3, 2, 0.5f);
    drawMazeMap();
    EXPECT_EQ(machine.console.columns, 40);
    EXPECT_EQ(machine.console.rows, 25);
    // clang-format off
    const std::string rows[5] = {
        bytes({TL, H, T, _, T, H, TR}),
        bytes({V, down, _, left, V, down, V}),
        bytes({L, _, X, H, X, _, R}),
        bytes({V, right, _, right, _, down, V}),
        bytes({BL, H, B, H, B, _, BR}),
    };
    // clang-format on
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(screenRow(r), padded(rows[r - 1], 40)) << "row " << r;
    for (int r = 6; r <= 25; ++r) EXPECT_EQ(screenRow(r), padded("", 40)) << "row " << r;
    for (int r = 1; r <= 5; ++r)
        for (int c = 1; c <= 7; ++c)
            if (charAt(r, c) != ' ') {
                EXPECT_EQ(colorAt(r, c), r % 2 == 0 && c % 2 == 0 ? 14 : 7) << r << "," << c;
            }
    EXPECT_EQ(machine.console.color, 14);
}

TEST(MazeMap, SingleCell) {
    buildMaze(10.0, 1, 1, 0.5f);
    drawMazeMap();
    EXPECT_EQ(screenRow(1), padded(bytes({TL, _, TR}), 40));
    EXPECT_EQ(screenRow(2), padded(bytes({V, down, V}), 40));
    EXPECT_EQ(screenRow(3), padded(bytes({BL, _, BR}), 40));
}

// Every junction, segment and cell of the map agrees with the grids, on the
// screen that size calls for, and nothing lies outside the map.
TEST(MazeMap, MapMatchesTheGridsOnTheChosenScreen) {
    struct Case {
        int n, m, columns, rows;
    } cases[] = {
        {19, 12, 40, 25}, {20, 1, 80, 50},  {1, 13, 80, 50}, {20, 12, 80, 50},
        {19, 13, 80, 50}, {39, 24, 80, 50}, {1, 1, 40, 25},  {7, 5, 40, 25},
    };
    const int glyphOf[3][3] = {{TL, T, TR}, {L, X, R}, {BL, B, BR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " x " << c.m);
        buildMaze(4321.09, c.n, c.m, 0.6f);
        drawMazeMap();
        ASSERT_EQ(machine.console.columns, c.columns);
        ASSERT_EQ(machine.console.rows, c.rows);
        for (int r = 0; r <= c.m; ++r)
            for (int col = 0; col <= c.n; ++col) {
                int along = col == 0 ? 0 : col == c.n ? 2 : 1;
                int down_ = r == 0 ? 0 : r == c.m ? 2 : 1;
                EXPECT_EQ(charAt(2 * r + 1, 2 * col + 1), glyphOf[down_][along]) << "junction " << col << "," << r;
            }
        for (int y = 0; y <= c.m; ++y)
            for (int x = 1; x <= c.n; ++x)
                EXPECT_EQ(charAt(2 * y + 1, 2 * x), world.maze.hWall(x, y) ? H : ' ') << "hWall " << x << "," << y;
        for (int y = 1; y <= c.m; ++y)
            for (int x = 0; x <= c.n; ++x)
                EXPECT_EQ(charAt(2 * y, 2 * x + 1), world.maze.vWall(x, y) ? V : ' ') << "vWall " << x << "," << y;
        for (int y = 1; y <= c.m; ++y)
            for (int x = 1; x <= c.n; ++x) {
                EXPECT_EQ(charAt(2 * y, 2 * x), static_cast<uint8_t>(RouteArrow[world.maze.cellMark(x, y)][0]));
                EXPECT_EQ(colorAt(2 * y, 2 * x), 14);
            }
        EXPECT_EQ(charAt(1, 2 * world.maze.entranceColumn), ' ');
        EXPECT_EQ(charAt(2 * c.m + 1, 2 * world.maze.exitColumn), ' ');
        for (int r = 1; r <= c.rows; ++r)
            for (int col = 1; col <= c.columns; ++col)
                if (r > 2 * c.m + 1 || col > 2 * c.n + 1) {
                    EXPECT_EQ(charAt(r, col), ' ') << r << "," << col;
                }
        if (testing::Test::HasFailure()) return;
    }
}

}  // namespace
