#include "machine/clock_random.h"

#include "machine/bit_cast.h"
#include "machine/outside.h"
#include "machine/host.h"

float clockSeconds() {
    // The exact quotient rounded once to single precision: the nearest
    // single to hh * 3600 + mm * 60 + ss.cc.
    int centiseconds = 0;
    if (!tapReplays(InputKind::Clock, 0, centiseconds)) {
        centiseconds = hostTimeOfDayCentiseconds();
        tapRecords(InputKind::Clock, 0, centiseconds);
    }
    return static_cast<float>(centiseconds) / 100.0f;
}

float randomUnit() {
    machine.random.x = (machine.random.x * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<float>(machine.random.x) / 16777216.0f;
}

void seedRandom(float value) {
    // Kept: only the top two 16-bit words of the double enter the state, so
    // clock values that share them seed the same sequence.
    double wide = static_cast<double>(value);
    uint64_t bits = bit_cast<uint64_t>(wide);
    uint32_t w2 = static_cast<uint32_t>(bits >> 32) & 0xFFFFu;
    uint32_t w3 = static_cast<uint32_t>(bits >> 48) & 0xFFFFu;
    machine.random.x = ((w3 ^ w2) << 8) | (machine.random.x & 0xFFu);
}
