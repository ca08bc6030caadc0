// The random sequence, its seeding from the clock, and the time of day.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/clock_random.h"
#include "host/headless/headless_host.h"

namespace {

std::vector<float> draw(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) values.push_back(randomUnit());
    return values;
}

// --- random numbers ---

TEST(RandomUnit, FirstValueFromTheStartState) {
    headlessReset();
    EXPECT_NEAR(randomUnit(), 0.7055475f, 5e-8f);
}

TEST(RandomUnit, FollowsTheGeneratorInWideArithmetic) {
    headlessReset();
    uint64_t x = 327680;
    for (int i = 0; i < 1000; ++i) {
        x = (x * 16598013ull + 12820163ull) % (1ull << 24);
        ASSERT_EQ(randomUnit(), static_cast<float>(x) / 16777216.0f) << i;
    }
}

// The generator runs through every 24-bit state once, so the largest value
// it can give is (2^24 - 1) / 2^24, held exactly in single precision.
TEST(RandomUnit, FullPeriodStaysBelowOne) {
    headlessReset();
    float largest = 0;
    float smallest = 1;
    for (long i = 0; i < (1L << 24); ++i) {
        float r = randomUnit();
        if (r > largest) largest = r;
        if (r < smallest) smallest = r;
        if (i + 1 < (1L << 24)) {
            ASSERT_NE(machine.random.x, 327680u) << "period ends early at " << i;
        }
    }
    EXPECT_EQ(machine.random.x, 327680u);
    EXPECT_EQ(largest, 16777215.0f / 16777216.0f);
    EXPECT_LT(largest, 1.0f);
    EXPECT_EQ(smallest, 0.0f);
}

// Expected states worked out separately from the doubles' bit patterns
// (w3 XOR w2 into bits 8..23, the low byte 0xAB kept).
TEST(SeedRandom, TakesTheTopWordsOfTheWidenedValue) {
    struct Case {
        float seed;
        uint32_t state;
    } cases[] = {
        {0.0f, 0x0000AB},     // all words 0
        {1.0f, 0x3FF0AB},     // 0x3FF0 0000 ...
        {3600.5f, 0x61ACAB},  // 0x40AC 2100 ...
        {0.01f, 0x4565AB},   {45296.07f, 0x5EE4AB}, {86399.99f, 0x570AAB},
    };
    for (const Case& c : cases) {
        headlessReset();
        machine.random.x = 0x1234AB;
        seedRandom(c.seed);
        EXPECT_EQ(machine.random.x, c.state) << c.seed;
    }
}

TEST(SeedRandom, SameSeedSameSequenceWithoutAdvancing) {
    headlessReset();
    draw(3);
    uint32_t before = machine.random.x;
    seedRandom(45296.07f);
    std::vector<float> first = draw(20);
    machine.random.x = before;
    seedRandom(45296.07f);
    EXPECT_EQ(draw(20), first);
    // Kept: clock values closer than the dropped low words seed alike.
    machine.random.x = before;
    seedRandom(45296.08f);
    EXPECT_EQ(draw(20), first);
    machine.random.x = before;
    seedRandom(45297.0f);
    EXPECT_NE(draw(20), first);
}

// --- clock ---

TEST(ClockSeconds, HundredthsOfTheHostClock) {
    struct Case {
        double set;
        float seconds;
    } cases[] = {
        {0.0, 0.0f},
        {0.01, 0.01f},
        {45296.07, 45296.07f},
        {86399.99, 86399.99f},  // the last hundredth before midnight
        {86399.994, 86399.99f},
        {86399.996, 0.0f},  // rounds to midnight, the next day's first hundredth
    };
    for (const Case& c : cases) {
        headlessReset();
        headlessSetClock(c.set);
        EXPECT_EQ(clockSeconds(), c.seconds) << c.set;
    }
}

}  // namespace
