/*
 * Tests the generator behind random_reseed and random_up_to. Reseeding repeats the sequence, and
 * fixed seeds give fixed values. random_up_to(n) draws from 0 to n inclusive, and n of 0 or below
 * gives 0. Draws are spread evenly over that range. Each test reseeds before drawing, because
 * every draw comes from the same shared state.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/random.h"

namespace {

// Draws count values from 0 to n in order. Comparing two such vectors compares whole sequences.
std::vector<std::int64_t> draws(std::int64_t n, int count) {
    std::vector<std::int64_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random_up_to(n));
    return out;
}

TEST(Random, SeededRunsRepeat) {
    random_reseed(12345);
    std::vector<std::int64_t> first = draws(1000, 50);
    random_reseed(12345);
    EXPECT_EQ(draws(1000, 50), first);
    random_reseed(12346);
    EXPECT_NE(draws(1000, 50), first);
}

// The generator is fixed (splitmix64 into xoshiro256**): these values must
// hold on every machine and in every build, or seeded runs change.
TEST(Random, KnownSequence) {
    random_reseed(0);
    EXPECT_EQ(draws(std::numeric_limits<std::int64_t>::max(), 3),
              (std::vector<std::int64_t>{1867972634398290612LL, 4570625273314559274LL, 1900383378846508768LL}));
    random_reseed(42);
    // With n = 9, the value 9 itself appears, which shows the upper bound is included.
    EXPECT_EQ(draws(9, 10), (std::vector<std::int64_t>{2, 2, 9, 3, 6, 4, 4, 7, 8, 5}));
}

TEST(Random, RangeIsInclusive) {
    random_reseed(7);
    struct row {
        std::int64_t n;
        std::int64_t low, high;
    };
    // Zero and negative n only ever give 0. For n = 255, all 256 values must appear within 5000
    // draws.
    const row rows[] = {{0, 0, 0}, {-1, 0, 0}, {-1000, 0, 0}, {1, 0, 1}, {5, 0, 5}, {255, 0, 255}};
    for (const row& r : rows) {
        std::vector<int> seen(static_cast<std::size_t>(r.high + 1), 0);
        for (int i = 0; i < 5000; ++i) {
            std::int64_t v = random_up_to(r.n);
            ASSERT_GE(v, r.low) << r.n;
            ASSERT_LE(v, r.high) << r.n;
            ++seen[static_cast<std::size_t>(v)];
        }
        for (std::int64_t v = r.low; v <= r.high; ++v)
            EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v << " never drawn for " << r.n;
    }
    // The largest n must still give a value of 0 or more.
    std::int64_t big = random_up_to(std::numeric_limits<std::int64_t>::max());
    EXPECT_GE(big, 0);
}

// A chance value v succeeds when the draw is 1: about one in v + 1.
TEST(Random, DrawsAreEven) {
    random_reseed(99);
    const int rounds = 60000;
    int counts[3] = {0, 0, 0};
    // n = 2 gives three outcomes, so each count should be near 20000 of the 60000 draws, within
    // 1000 either way.
    for (int i = 0; i < rounds; ++i) ++counts[random_up_to(2)];
    for (int c : counts) {
        EXPECT_GT(c, rounds / 3 - 1000);
        EXPECT_LT(c, rounds / 3 + 1000);
    }
}

}  // namespace
