#include "platform/core/audio/limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// `frames` stereo frames of a sine of `amplitude` with 100 frames a cycle (441 Hz at 44,100 Hz).
std::vector<float> Sine(float amplitude, size_t frames) {
    std::vector<float> v(2 * frames);
    for (size_t i = 0; i < frames; ++i)
        v[2 * i] = v[2 * i + 1] = float(amplitude * std::sin(2 * kPi * double(i) / 100.0));
    return v;
}

TEST(LimiterCurve, IdentityUpToTheThresholdThenAKneeBelowFullScale) {
    struct Case { float in, out; };
    const Case cases[] = {
        {0, 0},
        {20000, 20000},
        {29327, 29327},          // the loudest effect alone (the explosion)
        {29491, 29491},          // the threshold
        {32766, 31561.19f},      // one knee width (3275) over: 29491 + 3275 (1 - 1/e)
        {41000, 32668.50f},      // 29491 + 3275 (1 - e^-3.5142)
        {65534, 32765.95f},
        {1e6f, 32766},           // never past the ceiling
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_NEAR(Limiter::Curve(c.in), c.out, 0.01f);
    }
}

TEST(Limiter, SamplesUnderTheThresholdPassBitExact) {
    Limiter lim;
    std::vector<float> v = {29491, -29491, 0.25f, -1, 12345.5f, 29490.75f};
    const std::vector<float> before = v;
    lim.Process(v.data(), v.size() / 2);
    EXPECT_EQ(v, before);
    EXPECT_EQ(lim.Gain(), 1.0f);
}

TEST(Limiter, APeakIsLimitedInTheFrameItArrives) {
    Limiter lim;
    std::vector<float> v = {1000, -1000, 41000, -20000, -65534, 3};
    lim.Process(v.data(), 3);
    EXPECT_EQ(v[0], 1000);
    EXPECT_EQ(v[1], -1000);
    EXPECT_NEAR(v[2], 32668.5f, 0.5f);                  // the louder side goes to Curve(41000)
    EXPECT_NEAR(v[3], -20000 * 32668.5f / 41000, 0.5f);  // the other side by the same gain
    EXPECT_NEAR(v[4], -32765.95f, 0.5f);
    EXPECT_GT(v[4], -32766.0f);
}

// Two loud tones at once: the gain settles and holds steady across each wave instead of
// following it (which would distort) or swinging (which would pump).
TEST(Limiter, ASteadyLoudToneGetsASteadyGain) {
    Limiter lim;
    std::vector<float> v = Sine(52000, 44100);
    float lo = 1, hi = 0, peak = 0;
    for (size_t i = 0; i < 44100; ++i) {
        lim.Process(&v[2 * i], 1);
        peak = std::max(peak, std::fabs(v[2 * i]));
        if (i < 100) continue;   // the first cycle finds the peak
        lo = std::min(lo, lim.Gain());
        hi = std::max(hi, lim.Gain());
    }
    EXPECT_LT(peak, 32766.0f);
    // At each peak Curve(52000) / 52000 = 0.6301; between peaks the envelope decays by
    // e^(-100 / 11025), under 1 %, and the gain rises as much.
    EXPECT_NEAR(lo, 0.6301f, 0.001f);
    EXPECT_GT(lo / hi, 0.99f);
}

// After a loud burst the gain climbs back smoothly (never a step) and is exactly 1 again once
// the envelope has decayed to the threshold: 250 ms x ln(52000 / 29491) = 142 ms.
TEST(Limiter, GainRecoversSmoothlyAfterABurst) {
    Limiter lim;
    std::vector<float> burst = Sine(52000, 4410);
    lim.Process(burst.data(), 4410);
    std::vector<float> quiet = Sine(10000, 44100);
    const std::vector<float> before = quiet;
    float last = lim.Gain();
    size_t recovered = 0;
    for (size_t i = 0; i < 44100; ++i) {
        lim.Process(&quiet[2 * i], 1);
        ASSERT_GE(lim.Gain(), last) << "frame " << i;
        ASSERT_LT(lim.Gain() - last, 0.0001f) << "frame " << i;
        last = lim.Gain();
        if (!recovered && lim.Gain() == 1.0f) recovered = i;
    }
    EXPECT_NEAR(double(recovered) / 44.1, 142, 3);   // milliseconds
    EXPECT_EQ(lim.Gain(), 1.0f);
    // From then on the quiet tone is untouched.
    for (size_t i = 2 * (recovered + 1); i < quiet.size(); ++i) ASSERT_EQ(quiet[i], before[i]) << i;
}

}  // namespace
