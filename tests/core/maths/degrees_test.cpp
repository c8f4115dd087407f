/*
 * Checks Sin, Cos and ATan2 in degrees: quarter turns must give exactly 0, 1 or -1, and other
 * finite angles must match maths::Sin and maths::Cos of the converted radians bit for bit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/maths/maths.h"
#include "platform/system.h"

namespace {

TEST(MathsTest, DegreesAndExactQuarterTurns) {
    struct Case { double deg, sin, cos; };
    // Multiplying by a rounded pi/180 would leave Cos(90) a tiny residue, which EXPECT_EQ rejects.
    // 450 is 360 + 90, so it expects 1 and 0; the huge entries are still exact doubles and whole
    // multiples of 90.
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
    EXPECT_TRUE(std::isnan(Cos(std::numeric_limits<double>::infinity())));
    struct Atan { double y, x, deg; };
    // y comes first, and results are signed: (-1, -1) is -135, not 225.
    for (Atan c : {Atan{0, 1, 0}, Atan{1, 0, 90}, Atan{0, -1, 180}, Atan{-1, -1, -135}, Atan{1, 1, 45}})
        EXPECT_NEAR(ATan2(c.y, c.x), c.deg, 1e-12) << c.y << "," << c.x;
}

}  // namespace
