#include "demo/frame_times.h"

#include <cstdio>

void addFrame(FrameTimes& times, int64_t microseconds) {
    if (times.counts.empty()) times.counts.assign(FrameTimes::bins, 0);
    if (times.frames > 0) {
        int64_t bin = (microseconds - times.lastMicroseconds) / FrameTimes::binMicroseconds;
        if (bin < 0) bin = 0;
        if (bin >= FrameTimes::bins) bin = FrameTimes::bins - 1;
        ++times.counts[static_cast<size_t>(bin)];
    } else {
        times.firstMicroseconds = microseconds;
    }
    times.lastMicroseconds = microseconds;
    ++times.frames;
}

double frameTimePercentile(const FrameTimes& times, double share) {
    int64_t intervals = times.frames - 1;
    if (intervals < 1) return 0;
    // The smallest bin that holds the wanted rank, at its middle.
    int64_t rank = static_cast<int64_t>(share * static_cast<double>(intervals - 1)) + 1;
    int64_t seen = 0;
    for (int bin = 0; bin < FrameTimes::bins; ++bin) {
        seen += times.counts[static_cast<size_t>(bin)];
        if (seen >= rank) return (static_cast<double>(bin) + 0.5) * FrameTimes::binMicroseconds / 1000.0;
    }
    return FrameTimes::bins * FrameTimes::binMicroseconds / 1000.0;
}

std::string frameTimesReport(const FrameTimes& times) {
    double seconds = times.frames > 1 ? static_cast<double>(times.lastMicroseconds - times.firstMicroseconds) / 1e6 : 0;
    double rate = seconds > 0 ? static_cast<double>(times.frames - 1) / seconds : 0;
    char text[200];
    std::snprintf(text, sizeof text,
                  "%lld frames in %.3f s: %.1f frames per second; frame time median %.3f ms, 99th percentile %.3f ms",
                  static_cast<long long>(times.frames), seconds, rate, frameTimePercentile(times, 0.5),
                  frameTimePercentile(times, 0.99));
    return text;
}
