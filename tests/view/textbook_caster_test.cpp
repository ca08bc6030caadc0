// The frame benchmark's measure, the textbook caster of bench/, draws the
// game's own picture: its frames are compared with the game's pixel for
// pixel, so that the two are timed drawing the same thing.
#include <gtest/gtest.h>

#include <vector>

#include "frame_scenes.h"
#include "textbook_caster.h"
#include "view/ray_caster.h"
#include "view/view_fixture.h"

namespace {

using namespace viewtest;

// The game's frame of the scene, then the textbook's on the same page.
void expectTheSamePicture(void (*scene)(), const char* what) {
    headlessReset();
    scene();
    beginFrame();
    for (int c = 0; c < screenWidth; ++c) castColumn(c);
    std::vector<uint8_t> game = pageRows(machine.graphics.activePage);
    RegionMap map = regionMapOfMaze();
    copyPage(backgroundPage, machine.graphics.activePage);
    castTextbookColumns(map);
    std::vector<uint8_t> textbook = pageRows(machine.graphics.activePage);
    int differing = 0, first = -1;
    for (int i = 0; i < pageSize; ++i)
        if (game[i] != textbook[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0) << what << ": first difference at " << first % screenWidth << "," << first / screenWidth;
}

TEST(TextbookCaster, DrawsTheBenchmarkScenesAsTheGameDoes) {
    struct Case {
        const char* what;
        void (*scene)();
    } cases[] = {
        {"short view", framescene::shortViewAgainstAWall},
        {"corridor", framescene::longCorridor},
        {"entrance", framescene::outThroughTheEntrance},
        {"open hall", framescene::openHall},
    };
    for (const Case& c : cases) expectTheSamePicture(c.scene, c.what);
}

// The open hall and the corridor seen all the way round, in steps of 10
// degrees: every face colour, both floors and the openings, from near and far.
float sweepHeading = 0;
void openHallTurned() {
    framescene::openHall();
    placeCamera(5.425f, 7.7f, sweepHeading);
}
void corridorTurned() {
    framescene::longCorridor();
    placeCamera(20.425f, 11.425f, sweepHeading);
}

TEST(TextbookCaster, DrawsEveryHeadingAsTheGameDoes) {
    for (int degrees = 0; degrees < 360; degrees += 10) {
        sweepHeading = static_cast<float>(degrees);
        expectTheSamePicture(openHallTurned, "open hall turned");
        expectTheSamePicture(corridorTurned, "corridor turned");
    }
}

}  // namespace
