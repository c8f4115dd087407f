// Our own transcendental functions: each result the correctly rounded one, checked against the
// C library's extended precision (64 bits here), and C's rules for the special values.
#include "platform/core/maths/maths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace {

static_assert(LDBL_MANT_DIG >= 64, "the reference needs extended precision");

// Distance of `got` from the exact value `want`, in units in the last place of `got`.
long double UlpsOff(double got, long double want) {
    double ulp = std::nextafter(std::fabs(got), INFINITY) - std::fabs(got);
    return std::fabs((long double)got - want) / ulp;
}

// The extended reference is itself off by up to 2^-11 units of a double: allow that, no more.
constexpr long double kRounded = 0.5L + 1.0L / 256;

struct Sampled {
    const char* name;
    std::function<double(double, double)> ours;
    std::function<long double(long double, long double)> exact;
    std::function<void(std::mt19937_64&, double*, double*)> draw;
};

double Uniform(std::mt19937_64& g, double lo, double hi) {
    return lo + (hi - lo) * double(g() >> 11) * 0x1p-53;
}

TEST(Maths, EveryResultIsTheCorrectlyRoundedOne) {
    constexpr double kRad = 3.14159265358979323846 / 180.0;
    const std::vector<Sampled> cases = {
        {"sin", [](double x, double) { return maths::Sin(x); }, [](long double x, long double) { return sinl(x); },
         [](auto& g, double* x, double*) { *x = Uniform(g, -40, 40); }},
        {"cos", [](double x, double) { return maths::Cos(x); }, [](long double x, long double) { return cosl(x); },
         [](auto& g, double* x, double*) { *x = Uniform(g, -40, 40); }},
        {"sin of degrees", [](double x, double) { return maths::Sin(x); },
         [](long double x, long double) { return sinl(x); },
         [&](auto& g, double* x, double*) { *x = std::floor(Uniform(g, -1e5, 1e5)) * kRad; }},
        {"cos near a quarter turn", [](double x, double) { return maths::Cos(x); },
         [](long double x, long double) { return cosl(x); },
         [](auto& g, double* x, double*) {
             double k = std::floor(Uniform(g, 1, 5000));
             *x = std::nextafter(k * (3.14159265358979323846 / 2), Uniform(g, -1, 1) < 0 ? 0.0 : INFINITY);
         }},
        {"atan2", [](double y, double x) { return maths::Atan2(y, x); },
         [](long double y, long double x) { return atan2l(y, x); },
         [](auto& g, double* y, double* x) {
             *y = std::ldexp(Uniform(g, -1, 1), int(Uniform(g, -30, 30)));
             *x = std::ldexp(Uniform(g, -1, 1), int(Uniform(g, -30, 30)));
         }},
        {"exp", [](double x, double) { return maths::Exp(x); }, [](long double x, long double) { return expl(x); },
         [](auto& g, double* x, double*) { *x = Uniform(g, -700, 700); }},
        {"expm1", [](double x, double) { return maths::Expm1(x); },
         [](long double x, long double) { return expm1l(x); },
         [](auto& g, double* x, double*) { *x = std::ldexp(Uniform(g, -1, 1), int(Uniform(g, -40, 6))); }},
        {"log", [](double x, double) { return maths::Log(x); }, [](long double x, long double) { return logl(x); },
         [](auto& g, double* x, double*) { *x = std::ldexp(Uniform(g, 0.5, 1), int(Uniform(g, -1000, 1000))); }},
        {"log near 1", [](double x, double) { return maths::Log(x); },
         [](long double x, long double) { return logl(x); },
         [](auto& g, double* x, double*) { *x = 1 + std::ldexp(Uniform(g, -1, 1), int(Uniform(g, -40, -2))); }},
        {"pow", [](double x, double y) { return maths::Pow(x, y); },
         [](long double x, long double y) { return powl(x, y); },
         [](auto& g, double* x, double* y) { *x = Uniform(g, 0, 10); *y = Uniform(g, -30, 30); }},
        {"pow of a volume", [](double x, double y) { return maths::Pow(x, y); },
         [](long double x, long double y) { return powl(x, y); },
         [](auto& g, double* x, double* y) { *x = double(float(Uniform(g, 0, 1))); *y = 0.1; }},
    };
    for (const Sampled& c : cases) {
        std::mt19937_64 g(20261216);
        int wrong = 0;
        for (int i = 0; i < 20000; ++i) {
            double a = 0, b = 0;
            c.draw(g, &a, &b);
            double got = c.ours(a, b);
            long double off = UlpsOff(got, c.exact(a, b));
            if (!(off <= kRounded) && ++wrong <= 3)
                ADD_FAILURE() << c.name << "(" << a << ", " << b << ") = " << got << ", " << (double)off << " ulps off";
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
}

// The limiter's knee takes e^x - 1 of floats: every 1009th float of [-20, 0).
TEST(Maths, FloatExpm1IsTheCorrectlyRoundedFloat) {
    int wrong = 0;
    for (float x = -1e-7f; x > -20; x = std::nextafter(x, -INFINITY)) {
        for (int i = 0; i < 1008; ++i) x = std::nextafter(x, -INFINITY);
        float got = maths::Expm1(x);
        long double exact = expm1l(x);
        float ulp = std::nextafter(std::fabs(got), INFINITY) - std::fabs(got);
        if (!(std::fabs((long double)got - exact) / ulp <= 0.5L + 1e-6L) && ++wrong <= 3)
            ADD_FAILURE() << "expm1(" << x << ") = " << got;
    }
    EXPECT_EQ(wrong, 0);
}

// C's rules, taken from the C library itself: exact values, signed zeros and NaNs.
// C's rules decide the special results (zeros and their signs, infinities, NaN), which every C
// library gives alike. A finite result is held to the correctly rounded value instead, from the
// extended reference: C libraries differ in its last bit (32-bit x86's rounds pow(1e-310, 0.5) one
// unit low), and ours must not follow any one of them there.
TEST(Maths, SpecialValuesFollowC) {
    const double inf = INFINITY, nan = NAN;
    const double values[] = {0.0, -0.0, 1.0, -1.0, 2.0, -2.0, 0.5, -0.5, 3.0, -3.0, 2.5, inf, -inf, nan,
                             1e-310, -1e-310, 1e300, 710.0, -746.0, -40.5};
    auto same = [](double got, double c, long double exact) {
        if (std::isnan(c)) return std::isnan(got);
        if (std::isinf(c) || c == 0) return got == c && std::signbit(got) == std::signbit(c);
        return std::isfinite(got) && UlpsOff(got, exact) <= kRounded;
    };
    using L = long double;
    for (double a : values) {
        const bool edge = !std::isfinite(a) || a == 0;   // infinities, NaN, signed zeros
        if (edge) {
            EXPECT_TRUE(same(maths::Sin(a), std::sin(a), std::sin((L)a))) << "sin " << a;
            EXPECT_TRUE(same(maths::Cos(a), std::cos(a), std::cos((L)a))) << "cos " << a;
        }
        if (edge || std::fabs(a) > 100) {   // and overflow and underflow
            EXPECT_TRUE(same(maths::Exp(a), std::exp(a), std::exp((L)a))) << "exp " << a;
            EXPECT_TRUE(same(maths::Expm1(a), std::expm1(a), std::expm1((L)a))) << "expm1 " << a;
        }
        if (edge || a < 0 || a == 1) {
            EXPECT_TRUE(same(maths::Log(a), std::log(a), std::log((L)a))) << "log " << a;
        }
        for (double b : values) {
            EXPECT_TRUE(same(maths::Atan2(a, b), std::atan2(a, b), std::atan2((L)a, (L)b))) << "atan2 " << a << ", " << b;
            EXPECT_TRUE(same(maths::Pow(a, b), std::pow(a, b), std::pow((L)a, (L)b))) << "pow " << a << ", " << b;
        }
    }
}

}  // namespace
