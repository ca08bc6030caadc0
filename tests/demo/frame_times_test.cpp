// The timed demo's figures: the intervals between frames, their median and
// their worst, and the line that reports them.
#include <gtest/gtest.h>

#include <string>

#include "demo/frame_times.h"

namespace {

TEST(FrameTimes, MedianAndPercentileOfTheIntervalsBetweenFrames) {
    FrameTimes times;
    int64_t at = 1000;
    addFrame(times, at);
    // 98 frames 2 ms apart, one of 30 ms, one of 50 ms.
    for (int i = 0; i < 98; ++i) addFrame(times, at += 2000);
    addFrame(times, at += 30000);
    addFrame(times, at += 50000);
    EXPECT_EQ(times.frames, 101);
    EXPECT_NEAR(frameTimePercentile(times, 0.5), 2.0, 0.01);
    EXPECT_NEAR(frameTimePercentile(times, 0.99), 30.0, 0.01);
    EXPECT_NEAR(frameTimePercentile(times, 1.0), 50.0, 0.01);
    std::string report = frameTimesReport(times);
    EXPECT_NE(report.find("101 frames in 0.276 s: 362.3 frames per second"), std::string::npos) << report;
}

TEST(FrameTimes, NoIntervalWithoutTwoFrames) {
    FrameTimes times;
    EXPECT_EQ(frameTimePercentile(times, 0.5), 0.0);
    addFrame(times, 5);
    EXPECT_EQ(frameTimePercentile(times, 0.99), 0.0);
    EXPECT_NE(frameTimesReport(times).find("1 frames in 0.000 s"), std::string::npos);
}

}  // namespace
