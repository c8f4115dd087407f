/*
 * Checks SeedRnd, Rand and Rnd for a repeatable sequence, fair coverage and correct bounds; each
 * test seeds first, so its statistical limits see the same draws on every run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/system.h"

namespace {

TEST(RandomTest, SeedFixesTheSequence) {
    auto draw = [](uint32_t seed) {
        SeedRnd(seed);
        std::vector<double> v;
        // Alternating the two calls proves that one seed restarts both.
        for (int i = 0; i < 20; ++i) v.push_back(i % 2 ? Rand(-1000, 1000) : Rnd(0, 1));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    // Pinned: captures and recorded runs depend on the sequence, on every compiler.
    SeedRnd(1);
    int first[4];
    for (int& r : first) r = Rand(0, 999999);
    EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{771199, 99446, 312908, 572995}));
}

TEST(RandomTest, RandCoversItsInclusiveRange) {
    SeedRnd(7);
    struct Case { int low, high; };
    // {5, 5} has a single possible value, and {3, 0} passes its bounds reversed, which Rand must
    // accept.
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 5}, Case{3, 0}}) {
        int lo = std::min(c.low, c.high), hi = std::max(c.low, c.high);
        std::vector<int> seen(hi - lo + 1, 0);
        for (int i = 0; i < 2000; ++i) {
            int r = Rand(c.low, c.high);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            seen[r - lo]++;
        }
        // Half the even share is enough: for {0, 3} that is 2000 / 4 / 2 = 250 of an expected 500.
        for (int n : seen) EXPECT_GT(n, 2000 / (int)seen.size() / 2);
    }
    // This span holds 2^32 values, one more than 32 bits can count, so a width computed in int
    // would overflow.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool neg = false, pos = false;
    for (int i = 0; i < 100; ++i) (Rand(lo, hi) < 0 ? neg : pos) = true;
    EXPECT_TRUE(neg && pos);
}

TEST(RandomTest, RndNeverReachesItsUpperBound) {
    SeedRnd(9);
    struct Case { float low, high; };
    const float one_up = std::nextafter(1.0f, 2.0f);
    for (Case c : {Case{0, 1}, Case{-3, 3}, Case{0.1f, 0.2f}, Case{1, one_up}, Case{1e6f, 1e6f + 0.125f}}) {
        float lo = 1e30f, hi = -1e30f;
        for (int i = 0; i < 20000; ++i) {
            float r = Rnd(c.low, c.high);
            ASSERT_GE(r, c.low);
            ASSERT_LT(r, c.high);
            lo = std::min(lo, r);
            hi = std::max(hi, r);
        }
        EXPECT_LT(lo - c.low, (c.high - c.low) * 0.01f + 1e-6f);
        // Near the top, or the top's float neighbour when the range is only a few floats wide.
        EXPECT_TRUE(hi - c.low > (c.high - c.low) * 0.9f || hi == std::nextafter(c.high, c.low)) << hi;
    }
    // With equal bounds nothing lies below the upper one, so the bound itself is returned.
    EXPECT_EQ(Rnd(2, 2), 2.0f);
}

}  // namespace
