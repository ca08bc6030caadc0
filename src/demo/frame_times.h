// The frame times of a timed playback, kept in bounded memory however long
// the demo: a count per 10 microseconds up to a second.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FrameTimes {
    static constexpr int64_t binMicroseconds = 10;
    static constexpr int bins = 100000;  // the last one holds every longer frame
    std::vector<int64_t> counts;
    int64_t frames = 0;
    int64_t firstMicroseconds = -1, lastMicroseconds = -1;
};

// Called by the playback for every frame shown, with the time since the
// start of the playback.
void addFrame(FrameTimes& times, int64_t microseconds);
// The frame time below which the given share (0.5: the median) of the
// frame times lie, in milliseconds; 0 with fewer than two frames.
double frameTimePercentile(const FrameTimes& times, double share);
// "417 frames in 1.52 s: 274.3 frames per second; frame time median 3.41 ms,
// 99th percentile 5.02 ms". The seconds run from the first frame to the
// last, the rate is frames between them per second.
std::string frameTimesReport(const FrameTimes& times);
