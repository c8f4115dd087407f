/*
 * Checks the seeded random draws and the trigonometry in degrees. Rand and Rnd take no generator
 * argument and continue a shared sequence, so each random test calls SeedRnd before it draws. The
 * trigonometry test needs no such setup: it compares Sin and Cos with exact values at quarter
 * turns, and elsewhere with the radian functions in maths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/maths/maths.h"
#include "platform/system.h"

namespace {

TEST(RandomTest, SeedFixesTheSequence) {
    auto draw = [](uint32_t seed) {
        SeedRnd(seed);
        std::vector<double> v;
        for (int i = 0; i < 20; ++i) v.push_back(i % 2 ? Rand(-1000, 1000) : Rnd(0, 1));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    // Pinned: captures and recorded runs depend on the sequence, on every compiler.
    SeedRnd(1);
    int first[4];
    // The loop fixes the order of the four calls, which the pinned list below relies on.
    for (int& r : first) r = Rand(0, 999999);
    EXPECT_EQ(std::vector<int>(first, first + 4), (std::vector<int>{771199, 99446, 312908, 572995}));
}

TEST(RandomTest, RandCoversItsInclusiveRange) {
    SeedRnd(7);
    struct Case { int low, high; };
    for (Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 5}, Case{3, 0}}) {
        int lo = std::min(c.low, c.high), hi = std::max(c.low, c.high);
        std::vector<int> seen(hi - lo + 1, 0);
        for (int i = 0; i < 2000; ++i) {
            int r = Rand(c.low, c.high);
            ASSERT_GE(r, lo);
            ASSERT_LE(r, hi);
            // Shifting by lo turns a draw into an index: for {-2, 2}, -2 counts in seen[0] and 2
            // in seen[4]. The ASSERTs above must come first, as they end the test before a stray
            // draw could write outside the vector.
            seen[r - lo]++;
        }
        for (int n : seen) EXPECT_GT(n, 2000 / (int)seen.size() / 2);
    }
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool neg = false, pos = false;
    // The conditional picks which flag to set, so a generator stuck on one sign leaves the other
    // false.
    for (int i = 0; i < 100; ++i) (Rand(lo, hi) < 0 ? neg : pos) = true;
    EXPECT_TRUE(neg && pos);
}

TEST(RandomTest, RndNeverReachesItsUpperBound) {
    SeedRnd(9);
    struct Case { float low, high; };
    const float one_up = std::nextafter(1.0f, 2.0f);
    // The narrow ranges catch rounding up to the bound. {1, one_up} admits only 1 itself, and
    // floats near 1e6 are 0.0625 apart, so the last range admits just 1e6 and 1e6 + 0.0625.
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
    EXPECT_EQ(Rnd(2, 2), 2.0f);
}

TEST(MathsTest, DegreesAndExactQuarterTurns) {
    struct Case { double deg, sin, cos; };
    // Negative angles wrap the same way: -630 is -720 + 90, so it expects the sine and cosine of
    // 90.
    for (Case c : {Case{0, 0, 1}, Case{90, 1, 0}, Case{180, 0, -1}, Case{270, -1, 0}, Case{-90, -1, 0},
                   Case{360, 0, 1}, Case{450, 1, 0}, Case{-630, 1, 0}, Case{-0.0, 0, 1}, Case{9e8 + 180, 0, -1},
                   Case{3.6e12 + 270, -1, 0}, Case{-3.6e15 + 90, 1, 0}}) {
        EXPECT_EQ(Sin(c.deg), c.sin) << c.deg;
        EXPECT_EQ(Cos(c.deg), c.cos) << c.deg;
    }
    EXPECT_NEAR(Sin(30), 0.5, 1e-12);
    EXPECT_NEAR(Cos(60), 0.5, 1e-12);
    EXPECT_NEAR(Sin(-45), -std::sqrt(0.5), 1e-12);
    // Whole degrees give the same bits as any other angle's way (they are kept in a table), and
    // nothing near a quarter turn is taken for one.
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    for (double d : {1.0, -1.0, 30.0, 89.0, 91.0, -359.0, 719.0, -719.0, 721.0, -1000.0, 90.5, 1e-300,
                     std::nextafter(90.0, 0.0), std::nextafter(-270.0, 0.0), 9e8 + 1}) {
        EXPECT_EQ(Sin(d), maths::Sin(d * kRad)) << d;
        EXPECT_EQ(Cos(d), maths::Cos(d * kRad)) << d;
    }
    EXPECT_TRUE(std::isnan(Sin(std::numeric_limits<double>::quiet_NaN())));
    // An infinite angle has no position on the circle, so NaN is the required answer.
    EXPECT_TRUE(std::isnan(Cos(std::numeric_limits<double>::infinity())));
    struct Atan { double y, x, deg; };
    for (Atan c : {Atan{0, 1, 0}, Atan{1, 0, 90}, Atan{0, -1, 180}, Atan{-1, -1, -135}, Atan{1, 1, 45}})
        EXPECT_NEAR(ATan2(c.y, c.x), c.deg, 1e-12) << c.y << "," << c.x;
}

}  // namespace
