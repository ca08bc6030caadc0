// What one screen column shows: wall heights by distance, the colours of
// faces, posts, openings and floors, and the open plain beyond the maze.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "view/ray_caster.h"
#include "view/view_fixture.h"

namespace {

using namespace viewtest;

constexpr int sky = 9, ground = 6;

// A corridor down column 2 of a 3 x 4 maze: closed at the top by hWall(2, 1),
// open through rows 2 to 4.
// clang-format off
const std::vector<std::string> corridor = {
    "+-+ +-+",
    "| | | |",
    "+-+-+-+",
    "| | | |",
    "+-+ +-+",
    "| | | |",
    "+-+ +-+",
    "| | | |",
    "+-+-+-+",
};
// clang-format on

std::vector<ColourRun> centreColumnRuns(int c) {
    castColumn(c);
    return runsOf(columnOf(c));
}

// --- heights ---

TEST(RayCaster, WallHeightFollowsTheForwardDistance) {
    struct Case {
        const char* what;
        float x, y;
        Heading heading;
        std::vector<ColourRun> runs;
    } cases[] = {
        {"distance 0.425 from the start", 1.425f, 0.425f, towardPlusY, {{sky, 0, 24}, {4, 25, 193}, {1, 194, 199}}},
        {"distance 1", 1.425f, 2.0f, towardMinusY, {{sky, 0, 56}, {3, 57, 128}, {7, 129, 199}}},
        {"distance 2",
         1.425f,
         3.0f,
         towardMinusY,
         {{sky, 0, 67}, {3, 68, 103}, {7, 104, 121}, {15, 122, 128}, {1, 129, 199}}},
    };
    for (const Case& c : cases) {
        mazeFromPicture(corridor, 2);
        beginFrameAt(c.x, c.y, c.heading);
        EXPECT_EQ(centreColumnRuns(159), c.runs) << c.what;
        EXPECT_EQ(centreColumnRuns(160), c.runs) << c.what;
    }
}

TEST(RayCaster, WallsShowNoFishEye) {
    // A wall straight across the view: every column that meets it shows it
    // with the same rows.
    mazeFromPicture({
        "+-+-+-+-+-+",
        "|         |",
        "+-+-+-+-+-+",
    });
    beginFrameAt(2.425f, 0.2f, towardPlusY);
    for (int c = 0; c < screenWidth; ++c) {
        castColumn(c);
        std::vector<ColourRun> runs = runsOf(columnOf(c));
        ASSERT_GE(runs.size(), 3u) << c;
        EXPECT_EQ(runs[1].first, 80 - 36) << c;  // h = 48.64865 / 0.65 = 74.8
        EXPECT_EQ(runs[1].last, 80 + 75 - 1) << c;
    }
}

TEST(RayCaster, AWallNearerThanOneHundredthFillsEveryColumn) {
    closedMaze(3, 3, 2);
    beginFrameAt(1.425f, 0.845f, towardPlusY);
    for (int c = 0; c < screenWidth; ++c) {
        castColumn(c);
        ASSERT_EQ(columnOf(c), std::vector<int>(screenHeight, 4)) << c;
    }
}

TEST(RayCaster, HeightsRoundHalvesToTheEvenRow) {
    // With cosHeading = t and sinHeading = 1 the ray of that column runs
    // exactly along +y, so the squared distance to the wall ahead is
    // (0.85 - y) squared. Look for a y that makes the height an exact half
    // above an even number.
    closedMaze(3, 3, 2);
    const int c = 0;
    const float t = 0.0092f * c - 1.4674f;
    beginFrameAt(1.425f, 0.425f, Heading{t, 1.0f});
    const float q = (t * t + 1.0f) * viewConstants::projectionSquare;
    const float edge = 1.0f - 0.15f;
    float found = -1;
    int even = 0;
    for (int k = 60; k <= 110 && found < 0; k += 2) {
        float half = static_cast<float>(k) + 0.5f;
        float y = edge - std::sqrt(q / (half * half));
        for (int step = 0; step < 2000; ++step) y = std::nextafter(y, 0.0f);
        for (int step = 0; step < 4000 && found < 0; ++step, y = std::nextafter(y, 1.0f)) {
            float d = edge - y;
            if (std::sqrt(q / (d * d)) == half) {
                found = y;
                even = k;
            }
        }
    }
    ASSERT_GE(found, 0.0f) << "no exact half found";

    beginFrameAt(1.425f, found, Heading{t, 1.0f});
    castColumn(c);
    std::vector<ColourRun> runs = runsOf(columnOf(c));
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), (ColourRun{1, 80 + even, 199})) << "height " << even << ".5";
}

// --- colours ---

TEST(RayCaster, FacesAreColouredByDirectionAndParityAndFloorsByCell) {
    struct Case {
        int cellX, cellY;
        Heading heading;
        int face, floor;
    } cases[] = {
        {2, 2, towardPlusX, 5, 7}, {2, 3, towardPlusX, 13, 1}, {2, 2, towardMinusX, 2, 7}, {2, 3, towardMinusX, 10, 1},
        {2, 2, towardPlusY, 4, 7}, {3, 2, towardPlusY, 12, 1}, {2, 2, towardMinusY, 3, 7}, {3, 2, towardMinusY, 11, 1},
    };
    for (const Case& c : cases) {
        closedMaze(4, 4);
        beginFrameAt(c.cellX - 1 + 0.425f, c.cellY - 1 + 0.425f, c.heading);
        std::vector<ColourRun> expected = {{sky, 0, 24}, {c.face, 25, 193}, {c.floor, 194, 199}};
        EXPECT_EQ(centreColumnRuns(160), expected) << "cell " << c.cellX << "," << c.cellY;
    }
}

TEST(RayCaster, SegmentsOfALongWallAlternateWithPostsBetween) {
    // A corridor of five cells; from the middle its far wall spans three
    // segments with the post sides of the open strips between them.
    mazeFromPicture({
        "+-+-+-+-+-+",
        "|         |",
        "+-+-+-+-+-+",
    });
    beginFrameAt(2.425f, 0.2f, towardPlusY);
    std::vector<int> seen;
    for (int c = 0; c < screenWidth; ++c) {
        castColumn(c);
        int k = pixelAt(c, 79);
        if (seen.empty() || seen.back() != k) seen.push_back(k);
    }
    EXPECT_EQ(seen, (std::vector<int>{4, 0, 12, 0, 4}));
}

TEST(RayCaster, CameraInAnOpeningOfAColumnStrip) {
    closedMaze(4, 4);
    world.maze.vWall(2, 2) = wallOpen;
    beginFrameAt(1.925f, 1.425f, towardPlusY);
    ASSERT_TRUE(view.cameraCell.inStripX);
    ASSERT_FALSE(view.cameraCell.inStripY);
    EXPECT_EQ(centreColumnRuns(160), (std::vector<ColourRun>{{sky, 0, 24}, {0, 25, 193}, {15, 194, 199}}));

    // Along the strip the ray leaves it at its far edge, 0.075 ahead, and
    // meets vWall(3, 2) across the floor of cell (3, 2).
    beginFrameAt(1.925f, 1.425f, towardPlusX);
    EXPECT_EQ(centreColumnRuns(160), (std::vector<ColourRun>{{sky, 0, 54}, {5, 55, 132}, {1, 133, 199}}));
}

TEST(RayCaster, CameraInTheEntranceOpeningMeetsPostSidesAcrossX) {
    closedMaze(3, 3, 2);
    world.maze.hWall(2, 0) = wallOpen;
    beginFrameAt(1.425f, -0.14f, towardPlusX);
    ASSERT_EQ(view.cameraCell.cellY, 0);
    ASSERT_TRUE(view.cameraCell.inStripY);
    EXPECT_EQ(centreColumnRuns(160), (std::vector<ColourRun>{{sky, 0, 24}, {8, 25, 193}, {15, 194, 199}}));
}

TEST(RayCaster, CameraInAJunctionPostStopsAtTheFirstCrossing) {
    // Facing +x the column edge comes first within 45 degrees of the centre,
    // the row edge beyond.
    closedMaze(4, 4);
    beginFrameAt(1.925f, 1.925f, towardPlusX);
    ASSERT_TRUE(view.cameraCell.inStripX && view.cameraCell.inStripY);
    struct Case {
        int column, color;
    } cases[] = {{0, 0}, {50, 0}, {60, 8}, {160, 8}, {259, 8}, {270, 0}, {319, 0}};
    for (const Case& c : cases) {
        castColumn(c.column);
        EXPECT_EQ(columnOf(c.column), std::vector<int>(screenHeight, c.color)) << "column " << c.column;
    }
}

TEST(RayCaster, OnEqualDistancesTheRowCrossingComesFirst) {
    // A ray aimed exactly at the corner (1, 1) of cell (2, 2) from its
    // middle: the column edge and the row edge lie at the same point. The
    // cached direction need not be a unit vector, which lets one column's
    // ray run exactly diagonally.
    const int c = 0;
    const float t = 0.0092f * c - 1.4674f;
    // With cosHeading 1 and sinHeading s the ray is (1 - t s, t + s).
    const float estimate = (1 - t) / (1 + t);
    float up = estimate, down = estimate, s = estimate;
    for (int step = 0; step < 1000 && (1.0f - t * s) != (t + s); ++step) {
        up = std::nextafter(up, 0.0f);
        down = std::nextafter(down, -1e9f);
        s = (1.0f - t * up) == (t + up) ? up : down;
    }
    ASSERT_EQ(1.0f - t * s, t + s) << "no diagonal ray found";
    ASSERT_LT(t + s, 0.0f);

    struct Case {
        const char* what;
        bool rowOpen;
        int color;
    } cases[] = {
        {"row wall present: its face, not the column wall's", false, 3},
        {"row wall open: into the row strip, then the post side", true, 8},
    };
    for (const Case& k : cases) {
        closedMaze(3, 3);
        if (k.rowOpen) world.maze.hWall(2, 1) = wallOpen;
        beginFrameAt(1.5f, 1.5f, Heading{1.0f, s});
        castColumn(c);
        EXPECT_EQ(pixelAt(c, 79), k.color) << k.what;
    }
}

// --- beyond the maze ---

TEST(RayCaster, OpeningsLeadOutOntoTheOpenPlain) {
    // clang-format off
    const std::vector<std::string> openings = {
        "+-+ +-+",
        "| | | |",
        "+-+-+-+",
        "| | | |",
        "+-+-+-+",
        "| | | |",
        "+-+-+ +",
    };
    // clang-format on
    struct Case {
        const char* what;
        float x, y;
        Heading heading;
        int floor;
    } cases[] = {
        {"back out through the entrance", 1.425f, 0.425f, towardMinusY, 1},
        {"out through the exit", 2.425f, 2.425f, towardPlusY, 7},
    };
    for (const Case& c : cases) {
        mazeFromPicture(openings, 2, 3);
        beginFrameAt(c.x, c.y, c.heading);
        std::vector<ColourRun> expected = {{sky, 0, 79}, {ground, 80, 164}, {15, 165, 193}, {c.floor, 194, 199}};
        EXPECT_EQ(centreColumnRuns(159), expected) << c.what;
    }
}

TEST(RayCaster, FromTheEntranceOpeningTheWholeViewOutwardIsPlain) {
    closedMaze(3, 3, 2);
    world.maze.hWall(2, 0) = wallOpen;
    beginFrameAt(1.425f, -0.14f, towardMinusY);
    std::vector<uint8_t> background = pageRows(backgroundPage);
    for (int c = 0; c < screenWidth; ++c) castColumn(c);
    EXPECT_EQ(pageRows(machine.graphics.activePage), background);
}

TEST(RayCaster, AColumnNotesAChangeOnlyOnThePageOnView) {
    // Whatever the column paints, it writes all of its rows, the plain
    // background's too.
    struct Case {
        const char* what;
        float y;
        Heading heading;
        bool onView;
    } cases[] = {
        {"a wall ahead, on view", 0.425f, towardPlusY, true},
        {"only the plain, on view", -0.14f, towardMinusY, true},
        {"a wall ahead, hidden", 0.425f, towardPlusY, false},
        {"only the plain, hidden", -0.14f, towardMinusY, false},
    };
    for (const Case& c : cases) {
        closedMaze(3, 3, 2);
        world.maze.hWall(2, 0) = wallOpen;
        beginFrameAt(1.425f, c.y, c.heading);
        if (c.onView) setPages(machine.graphics.activePage, machine.graphics.activePage);
        std::memset(activePixels(), 0xEE, pageSize);
        unsigned before = machine.console.version;
        castColumn(160);
        EXPECT_EQ(machine.console.version != before, c.onView) << c.what;
        EXPECT_NE(pixelAt(160, 0), 0xEE) << c.what;
        EXPECT_NE(pixelAt(160, 199), 0xEE) << c.what;
    }
}

// Columns are worked out four at a time: a run of them starting or ending
// inside a group paints exactly its own columns, as the whole frame does.
TEST(RayCaster, AnyRunOfColumnsPaintsWhatTheWholeFrameDoes) {
    // A hall of posts: every column a different mix of floors, posts and walls.
    closedMaze(6, 5);
    for (int y = 1; y < 5; ++y)
        for (int x = 1; x <= 6; ++x) world.maze.hWall(x, y) = wallOpen;
    for (int y = 1; y <= 5; ++y)
        for (int x = 1; x < 6; ++x) world.maze.vWall(x, y) = wallOpen;
    beginFrameAt(1.7f, 2.3f, Heading{0.8660254f, 0.5f});
    castColumns(0, screenWidth);
    std::vector<uint8_t> frame = pageRows(machine.graphics.activePage);
    struct Case {
        int first, count;
    } cases[] = {{0, 1}, {1, 3}, {3, 5}, {158, 4}, {317, 3}, {319, 1}, {5, 310}};
    for (const Case& c : cases) {
        std::memset(activePixels(), 0xEE, pageSize);
        castColumns(c.first, c.count);
        std::vector<uint8_t> now = pageRows(machine.graphics.activePage);
        for (int i = 0; i < pageSize; ++i) {
            int column = i % screenWidth;
            bool inRun = column >= c.first && column < c.first + c.count;
            ASSERT_EQ(now[i], inRun ? frame[i] : 0xEE) << c.first << " + " << c.count << ", column " << column;
        }
    }
}

TEST(RayCaster, DrawsOnlyItsOwnColumn) {
    mazeFromPicture(corridor, 2);
    beginFrameAt(1.425f, 3.0f, towardMinusY);
    std::vector<uint8_t> before = pageRows(machine.graphics.activePage);
    castColumn(100);
    std::set<int> changedColumns;
    std::vector<uint8_t> after = pageRows(machine.graphics.activePage);
    for (int i = 0; i < pageSize; ++i)
        if (after[i] != before[i]) changedColumns.insert(i % screenWidth);
    EXPECT_EQ(changedColumns, std::set<int>{100});
}

}  // namespace
