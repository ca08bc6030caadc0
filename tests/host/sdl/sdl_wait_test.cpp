// The window host's waits: how long a wait sleeps before it looks at the
// stick again, for a game steered with one.
#include <gtest/gtest.h>

#include "host/sdl/sdl_pacing.h"

namespace {

TEST(SdlWait, WithAStickToWatchAWaitSleepsInShortSlices) {
    struct Case {
        Uint32 untilDue;
        bool stickWatched;
        Uint32 slice;
        const char* what;
    } cases[] = {
        {500, false, 500, "no stick: the whole wait at once"},
        {3, false, 3, "no stick, a wait nearly over"},
        {0, false, 0, "no stick, the time up: only what is there"},
        {500, true, 10, "a stick: a slice of a long wait"},
        {11, true, 10, "a stick: a slice, just"},
        {10, true, 10, "a stick: a wait of a slice"},
        {4, true, 4, "a stick: the rest of a wait nearly over"},
        {0, true, 0, "a stick, the time up: only what is there"},
    };
    for (const Case& c : cases) EXPECT_EQ(sdlWaitSlice(c.untilDue, c.stickWatched), c.slice) << c.what;
}

}  // namespace
