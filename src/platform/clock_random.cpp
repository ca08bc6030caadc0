#include "platform/clock_random.h"

#include "platform/bit_cast.h"
#include "platform/demo.h"
#include "platform/host.h"

float clockSeconds() {
    // The exact quotient rounded once to single precision: the nearest
    // single to hh * 3600 + mm * 60 + ss.cc.
    int centiseconds = 0;
    if (!demoReplays(InputKind::Clock, 0, centiseconds)) {
        centiseconds = hostTimeOfDayCentiseconds();
        demoRecord(InputKind::Clock, 0, centiseconds);
    }
    return static_cast<float>(centiseconds) / 100.0f;
}

float randomUnit() {
    randomState.x = (randomState.x * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(randomState.x) / 16777216.0f;
}

void seedRandom(float value) {
    // Kept: only the top two 16-bit words of the double enter the state, so
    // clock values that share them seed the same sequence.
    double wide = static_cast<double>(value);
    uint64_t bits = bit_cast<uint64_t>(wide);
    uint32_t w2 = static_cast<uint32_t>(bits >> 32) & 0xFFFFu;
    uint32_t w3 = static_cast<uint32_t>(bits >> 48) & 0xFFFFu;
    randomState.x = ((w3 ^ w2) << 8) | (randomState.x & 0xFFu);
}
