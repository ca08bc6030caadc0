// How the window starts (the command line winning over the saved
// settings, everything fitting the screen) and what its end remembers.
#include <gtest/gtest.h>

#include <climits>

#include "options/window_start.h"

namespace {

WindowRequest fullscreenRequest(bool fullscreen) {
    WindowRequest request;
    request.fullscreen = fullscreen;
    return request;
}

WindowRequest scaleRequest(int scale) {
    WindowRequest request;
    request.scale = scale;
    return request;
}

struct Start {
    const char* what;
    WindowRequest request;
    WindowSettings saved;
    ScreenArea usable;
    bool fullscreen;
    int width, height;
    bool noted;
};

TEST(WindowStart, TheCommandLineWinsAndTheWindowFitsTheScreen) {
    const Start cases[] = {
        {"default: the largest multiple that fits", {}, {}, {1920, 1050}, false, 1280, 960, false},
        {"default on a small desktop", {}, {}, {1024, 740}, false, 640, 480, false},
        {"default without a known screen", {}, {}, {}, false, 640, 480, false},
        {"default on a screen below 640 x 480", {}, {}, {600, 400}, false, 533, 399, false},
        {"saved", {}, {true, 800, 600}, {1920, 1050}, true, 800, 600, false},
        {"saved width only", {}, {false, 1000, 0}, {1920, 1050}, false, 1000, 960, false},
        {"saved on a larger screen than today's", {}, {false, 2400, 1800}, {1920, 1050}, false, 1920, 1050, false},
        {"--window over saved fullscreen",
         fullscreenRequest(false),
         {true, 800, 600},
         {1920, 1050},
         false,
         800,
         600,
         false},
        {"--fullscreen over saved window",
         fullscreenRequest(true),
         {false, 800, 600},
         {1920, 1050},
         true,
         800,
         600,
         false},
        {"--scale over the saved size", scaleRequest(1), {true, 800, 600}, {1920, 1050}, true, 640, 480, false},
        {"--scale that fits exactly", scaleRequest(2), {}, {1280, 960}, false, 1280, 960, false},
        {"--scale too large: clamped, with a note", scaleRequest(3), {}, {1920, 1050}, false, 1280, 960, true},
        {"--scale 1 on a screen below 640 x 480", scaleRequest(1), {}, {600, 400}, false, 533, 399, true},
        {"--scale beyond any window", scaleRequest(INT_MAX), {}, {}, false, 640, 480, true},
    };
    for (const Start& c : cases) {
        SCOPED_TRACE(c.what);
        WindowStart start = chooseWindowStart(c.request, c.saved, c.usable);
        EXPECT_EQ(start.fullscreen, c.fullscreen);
        EXPECT_EQ(start.width, c.width);
        EXPECT_EQ(start.height, c.height);
        EXPECT_EQ(!start.note.empty(), c.noted) << start.note;
    }
}

TEST(WindowStart, TheNoteSaysWhatWasAskedAndWhatItBecame) {
    WindowStart start = chooseWindowStart(scaleRequest(3), {}, {1920, 1050});
    EXPECT_EQ(start.note, "--scale 3: a window of 1920 x 1440 does not fit the screen (1920 x 1050); it is 1280 x 960");
}

// The number as the player wrote it, also one too large to hold.
TEST(WindowStart, TheNoteGivesTheScaleBackAsWritten) {
    struct Written {
        int scale;
        const char* written;
        const char* note;
    };
    const Written cases[] = {
        {3, "003", "--scale 003: a window of 1920 x 1440 does not fit the screen (1920 x 1050); it is 1280 x 960"},
        {INT_MAX, "99999999999999999999",
         "--scale 99999999999999999999: a window of 99999999999999999999 times 640 x 480 does not fit the screen "
         "(1920 x 1050); it is 1280 x 960"},
        {INT_MAX, "2147483647",
         "--scale 2147483647: a window of 1374389534080 x 1030792150560 does not fit the screen (1920 x 1050); it is "
         "1280 x 960"},
    };
    for (const Written& c : cases) {
        WindowRequest request = scaleRequest(c.scale);
        request.scaleWritten = c.written;
        EXPECT_EQ(chooseWindowStart(request, {}, {1920, 1050}).note, c.note);
    }
}

struct End {
    const char* what;
    WindowSettings saved, atStart, atEnd, kept;
};

TEST(WindowStart, OnlyWhatChangedWhileTheGameRanIsRemembered) {
    const End cases[] = {
        {"nothing changed", {false, 800, 600}, {false, 800, 600}, {false, 800, 600}, {false, 800, 600}},
        {"fullscreen toggled on", {false, 800, 600}, {false, 800, 600}, {true, 800, 600}, {true, 800, 600}},
        {"fullscreen toggled off", {true, 800, 600}, {true, 800, 600}, {false, 800, 600}, {false, 800, 600}},
        {"resized", {false, 800, 600}, {false, 800, 600}, {false, 1000, 700}, {false, 1000, 700}},
        {"first run, resized", {}, {false, 1272, 960}, {false, 900, 700}, {false, 900, 700}},
        {"first run, toggled", {}, {false, 1272, 960}, {true, 1272, 960}, {true, 0, 0}},
        // An option for one run is not remembered as the player's choice.
        {"--fullscreen left as it was", {false, 800, 600}, {true, 800, 600}, {true, 800, 600}, {false, 800, 600}},
        {"--scale left as it was", {false, 800, 600}, {false, 640, 480}, {false, 640, 480}, {false, 800, 600}},
        {"--fullscreen toggled off", {true, 800, 600}, {true, 800, 600}, {false, 800, 600}, {false, 800, 600}},
        {"--window toggled on", {true, 800, 600}, {false, 800, 600}, {true, 800, 600}, {true, 800, 600}},
    };
    for (const End& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settingsToSave(c.saved, c.atStart, c.atEnd), c.kept);
    }
}

}  // namespace
