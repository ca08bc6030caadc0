// The window host's frame pacing: frames one display period apart, on a
// steady beat, and a frame that comes late is never held back.
#include <gtest/gtest.h>

#include "host/sdl/sdl_pacing.h"

namespace {

TEST(SdlPacing, FramesKeepOnePeriodApartOnASteadyBeat) {
    const Uint64 period = 1000;
    struct Case {
        Uint64 now;
        Uint64 wait;  // before the frame is shown
        Uint64 due;   // when the next one may be shown
        const char* what;
    } cases[] = {
        {5000, 0, 6000, "the first frame at once"},
        {5200, 800, 7000, "the next waits out the period"},
        {7000, 0, 8000, "one exactly on time"},
        {8300, 0, 9000, "one a little late: at once, the beat kept"},
        {8400, 600, 10000, "one early after a late one"},
        {11000, 0, 12000, "one a whole period late: at once, counted from now"},
        {11999, 1, 13000, "one just before its time"},
    };
    Uint64 due = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(sdlFrameWait(c.now, due, period), c.wait) << c.what;
        EXPECT_EQ(due, c.due) << c.what;
    }
}

}  // namespace
