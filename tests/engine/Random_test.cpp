/*
 * Pins down the random generator: equal seeds replay equal sequences, integer ranges leave out the
 * upper bound, and float ranges stay within both bounds. The statistical checks use fixed seeds,
 * so they come out the same on each run.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

namespace {

TEST(Random, SameSeedGivesTheSameSequenceAndReseedReplaysIt) {
    eng::Random a(42);
    eng::Random b(42);
    eng::Random c(43);
    std::vector<std::uint64_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        first.push_back(a.next());
        EXPECT_EQ(first.back(), b.next());
        // One differing draw is enough; two seeds may still agree at some positions.
        differs |= first.back() != c.next();
    }
    EXPECT_TRUE(differs);
    a.reseed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), first[i]);
}

TEST(Random, SequenceIsFixedForASeed) {
    // Pinned, so a change of generator (which would change every recorded match) shows.
    eng::Random random(1);
    std::array<std::int32_t, 8> drawn{};
    for (auto& d : drawn) d = random.range(0, 1000);
    eng::Random again(1);
    for (auto d : drawn) EXPECT_EQ(again.range(0, 1000), d);
    eng::Random pinned(0);
    // The replay above would also pass with another algorithm; this raw value ties the test to
    // one.
    EXPECT_EQ(pinned.next(), 0x99EC5F36CB75F2B4ULL);
}

TEST(Random, IntegerRangeExcludesMaxAndReachesEveryValue) {
    eng::Random random(7);
    std::array<int, 6> seen{};
    for (int i = 0; i < 6000; ++i) {
        int v = random.range(1, 7);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++seen[v - 1];
    }
    // 6000 draws over six values average 1000 each, so 800 leaves room for ordinary scatter.
    for (int count : seen) EXPECT_GT(count, 800);
    // An empty or reversed integer range returns its first argument instead of failing.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    const auto lo = std::numeric_limits<std::int32_t>::min();
    const auto hi = std::numeric_limits<std::int32_t>::max();
    // The span is 2^32 − 1, which overflows a signed 32-bit difference; this guards the widest
    // case.
    for (int i = 0; i < 100; ++i) EXPECT_LT(random.range(lo, hi), hi);
    EXPECT_EQ(random.range(hi - 1, hi), hi - 1);
}

TEST(Random, FloatRangesStayInsideInclusiveBounds) {
    eng::Random random(9);
    float low = 1, high = 0;
    for (int i = 0; i < 10000; ++i) {
        float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        low = std::min(low, v);
        high = std::max(high, v);
        float r = random.range(-2.5f, 4.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 4.0f);
        // Reversed float bounds still give a value between them, unlike the integer form above.
        float swapped = random.range(3.0f, 1.0f);
        ASSERT_GE(swapped, 1.0f);
        ASSERT_LE(swapped, 3.0f);
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.99f);
    EXPECT_EQ(random.range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SharedInstanceCanBeReseeded) {
    eng::Random::shared().reseed(5);
    auto first = eng::Random::shared().next();
    eng::Random::shared().reseed(5);
    EXPECT_EQ(eng::Random::shared().next(), first);
    // Reseeding leaves nothing of the earlier state: the shared generator matches a new one with
    // the same seed.
    EXPECT_EQ(first, eng::Random(5).next());
}

}  // namespace
