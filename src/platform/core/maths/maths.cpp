#include "platform/core/maths/maths.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// floor, fmod, fabs, sqrt and nextafter are exact on every system; nothing else of <cmath> is used.
// Built, like the whole program, with -ffp-contract=off: a fused multiply-add would break the
// exact products.

namespace maths {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// A number held as the unevaluated sum hi + lo, lo below half a unit in hi's last place: about
// 106 bits.
struct DD {
    double hi, lo;
};

DD TwoSum(double a, double b) {
    double s = a + b, bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

DD FastTwoSum(double a, double b) {   // |a| >= |b|
    double s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly, by Dekker's splitting into 26-bit halves.
DD TwoProd(double a, double b) {
    auto split = [](double v, double& hi, double& lo) {
        double t = 134217729.0 * v;   // 2^27 + 1
        hi = t - (t - v);
        lo = v - hi;
    };
    double p = a * b, ah, al, bh, bl;
    split(a, ah, al);
    split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DD Neg(DD a) { return {-a.hi, -a.lo}; }

DD Add(DD a, DD b) {
    DD s = TwoSum(a.hi, b.hi), t = TwoSum(a.lo, b.lo);
    s.lo += t.hi;
    s = FastTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return FastTwoSum(s.hi, s.lo);
}

DD Add(DD a, double b) {
    DD s = TwoSum(a.hi, b);
    s.lo += a.lo;
    return FastTwoSum(s.hi, s.lo);
}

DD Mul(DD a, DD b) {
    DD p = TwoProd(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return FastTwoSum(p.hi, p.lo);
}

DD Mul(DD a, double b) {
    DD p = TwoProd(a.hi, b);
    p.lo += a.lo * b;
    return FastTwoSum(p.hi, p.lo);
}

DD Div(DD a, DD b) {
    double q1 = a.hi / b.hi;
    DD r = Add(a, Neg(Mul(b, q1)));
    double q2 = r.hi / b.hi;
    r = Add(r, Neg(Mul(b, q2)));
    double q3 = r.hi / b.hi;
    return Add(FastTwoSum(q1, q2), q3);
}

// hi is already hi + lo rounded to the nearest double.
double Round(DD a) { return a.hi; }

// The nearest float to hi + lo: hi alone decides, unless it lies exactly halfway between two floats.
float RoundToFloat(DD a) {
    float f = (float)a.hi;
    if ((double)f == a.hi || a.lo == 0 || std::isinf(f)) return f;
    float g = std::nextafter(f, a.hi > f ? std::numeric_limits<float>::infinity()
                                         : -std::numeric_limits<float>::infinity());
    if (a.hi - (double)f != (double)g - a.hi) return f;
    return (a.lo > 0) == (g > f) ? g : f;
}

double Pow2(int k) {   // -1022 <= k <= 1023
    uint64_t bits = uint64_t(k + 1023) << 52;
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// x * 2^k rounded once: the first step is exact.
double Scale(double x, int k) {
    if (k > 1023) return x * Pow2(1000) * Pow2(k - 1000);
    if (k < -1022) return x * Pow2(k + 600) * Pow2(-600);
    return x * Pow2(k);
}

// m in [0.5, 1) and e with x = m * 2^e, for finite x > 0.
double Frexp(double x, int* e) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    int adjust = 0;
    if ((b >> 52) == 0) {   // subnormal
        x *= 0x1p54;
        std::memcpy(&b, &x, sizeof b);
        adjust = -54;
    }
    *e = int(b >> 52) - 1022 + adjust;
    b = (b & ((uint64_t(1) << 52) - 1)) | (uint64_t(1022) << 52);
    std::memcpy(&x, &b, sizeof x);
    return x;
}

// The series' divisors as products with their reciprocals, made once: a division costs three.
struct Reciprocals {
    static constexpr int kSeries = 24;
    DD of[46];                                   // 1 / n
    DD sin_step[kSeries + 1], cos_step[kSeries + 1];   // 1 / (2n (2n + 1)), 1 / ((2n - 1) 2n)
};

const Reciprocals& Inverse() {
    static const Reciprocals r = [] {
        Reciprocals t{};
        auto inverse = [](int n) { return Div(DD{1, 0}, DD{double(n), 0}); };
        for (int n = 1; n < 46; ++n) t.of[n] = inverse(n);
        for (int n = 1; n <= Reciprocals::kSeries; ++n) {
            t.sin_step[n] = inverse((2 * n) * (2 * n + 1));
            t.cos_step[n] = inverse((2 * n - 1) * (2 * n));
        }
        return t;
    }();
    return r;
}

constexpr DD kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};
constexpr DD kLn2 = {0x1.62e42fefa39efp-1, 0x1.abc9e3b39803fp-56};
constexpr double kInvLn2 = 0x1.71547652b82fep+0;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// pi/2 in pieces of 26 bits, so k times each of the first four is exact for |k| < 2^27.
constexpr double kPiOver2[5] = {0x1.921fb5p+0, 0x1.110b46p-26, 0x1.1a6263p-54, 0x1.8a2e03p-81,
                                0x1.c1cd129024e09p-107};

// ---- exponential ----

// e^r - 1 for |r| <= 0.35: the series at r / 256, then doubled back up through
// e^2a - 1 = (e^a - 1)(e^a - 1 + 2), which keeps its relative precision near 0.
DD Expm1Reduced(DD r) {
    DD a = {r.hi / 256, r.lo / 256};
    DD t = {1, 0};
    const Reciprocals& inv = Inverse();
    for (int n = 10; n >= 2; --n) t = Add(Mul(Mul(a, t), inv.of[n]), 1.0);
    DD m = Mul(a, t);
    for (int i = 0; i < 8; ++i) m = Mul(m, Add(m, 2.0));
    return m;
}

// e^x = 2^k (1 + m); returns m. |x| below 1100.
DD ExpSplit(DD x, int* k) {
    double kd = std::floor(x.hi * kInvLn2 + 0.5);
    *k = int(kd);
    return Expm1Reduced(Add(x, Neg(Mul(kLn2, kd))));
}

// e^x for |x| below 1100, with overflow to infinity and underflow to 0.
double ExpOf(DD x) {
    if (x.hi > 710) return kInf;
    if (x.hi < -746) return 0;
    int k;
    DD m = ExpSplit(x, &k);
    return Scale(Round(Add(m, 1.0)), k);
}

// e^x - 1 for -40 <= x <= 709.
DD Expm1Of(double x) {
    if (std::fabs(x) <= 0.34) return Expm1Reduced({x, 0});
    int k;
    DD m = ExpSplit({x, 0}, &k);
    DD e = Add(m, 1.0);
    return Add(DD{e.hi * Pow2(k), e.lo * Pow2(k)}, -1.0);   // exact scaling: k stays within range
}

// ---- logarithm ----

// log x for finite x > 0: x = m 2^e with m near 1, log m = 2 atanh((m - 1) / (m + 1)).
DD LogOf(double x) {
    int e;
    double m = Frexp(x, &e);
    if (m < 0x1.6a09e667f3bcdp-1) {   // sqrt(1/2)
        m *= 2;
        e -= 1;
    }
    DD s = Div(DD{m - 1, 0}, TwoSum(m, 1.0));   // m - 1 is exact
    DD s2 = Mul(s, s);                           // at most 0.0295
    const Reciprocals& inv = Inverse();
    DD t = inv.of[45];
    for (int n = 21; n >= 0; --n) t = Add(Mul(s2, t), inv.of[2 * n + 1]);
    return Add(Mul(kLn2, double(e)), Mul(Mul(s, t), 2.0));
}

// ---- sine and cosine ----

// sin a and cos a by their series, for |a| <= pi/4.
void SeriesSinCos(DD a, int terms, DD* s, DD* c) {
    DD a2 = Mul(a, a);
    const Reciprocals& inv = Inverse();
    DD ts = {1, 0}, tc = {1, 0};
    for (int n = terms; n >= 1; --n) {
        ts = Add(Neg(Mul(Mul(a2, ts), inv.sin_step[n])), 1.0);
        tc = Add(Neg(Mul(Mul(a2, tc), inv.cos_step[n])), 1.0);
    }
    *s = Mul(a, ts);
    *c = tc;
}

constexpr DD kPiOver256 = {0x1.921fb54442d18p-7, 0x1.1a62633145c07p-61};

struct FineTable {
    DD sin[65], cos[65];   // of j pi/256, j = 0..64
};

const FineTable& Fine() {
    static const FineTable table = [] {
        FineTable t;
        for (int j = 0; j <= 64; ++j)
            SeriesSinCos(Mul(kPiOver256, double(j)), Reciprocals::kSeries, &t.sin[j], &t.cos[j]);
        return t;
    }();
    return table;
}

// r = j pi/256 + a, |a| <= pi/512, for |r| a little over pi/4 at most; returns a.
DD SplitFine(DD r, double* j) {
    *j = std::floor(r.hi * (256 / kPi.hi) + 0.5);
    return *j == 0 ? r : Add(r, Neg(Mul(kPiOver256, *j)));
}

// sin j pi/256 and cos j pi/256 from the table, j in -64..64.
void FineSinCos(double j, DD* s, DD* c) {
    const FineTable& t = Fine();
    const int i = int(std::fabs(j));
    *s = j < 0 ? Neg(t.sin[i]) : t.sin[i];
    *c = t.cos[i];
}

// sin r and cos r for |r| a little over pi/4, to about 100 bits.
void KernelSinCos(DD r, DD* s, DD* c) {
    double j;
    DD sa, ca, sj, cj;
    SeriesSinCos(SplitFine(r, &j), 7, &sa, &ca);
    FineSinCos(j, &sj, &cj);
    *s = Add(Mul(sj, ca), Mul(cj, sa));
    *c = Add(Mul(cj, ca), Neg(Mul(sj, sa)));
}

// x = k pi/2 + r for finite x, |r| a little over pi/4 at most; the quarter k mod 4 in *quarter.
DD ReduceQuarter(double x, int* quarter) {
    // Beyond 2^27 the products below stop being exact; keep the reduction bounded and the same
    // everywhere (fmod is exact), though no longer the true angle.
    if (std::fabs(x) >= 0x1p27) x = std::fmod(x, 2 * kPi.hi);
    double k = std::floor(x * kTwoOverPi + 0.5);
    DD r = {x - k * kPiOver2[0], 0};   // exact: x lies within a quarter turn of k pi/2
    for (int i = 1; i < 4; ++i) r = Add(r, -k * kPiOver2[i]);
    *quarter = int(std::fmod(std::fabs(k), 4.0)) * (k < 0 ? -1 : 1) & 3;
    return Add(r, Neg(TwoProd(k, kPiOver2[4])));
}

// sin x and cos x for finite x, to about 100 bits.
void SinCosOf(double x, DD* s, DD* c) {
    int quarter;
    DD sr, cr;
    KernelSinCos(ReduceQuarter(x, &quarter), &sr, &cr);
    switch (quarter) {
        case 0: *s = sr; *c = cr; break;
        case 1: *s = cr; *c = Neg(sr); break;
        case 2: *s = Neg(sr); *c = Neg(cr); break;
        default: *s = Neg(cr); *c = sr; break;
    }
}

// The common case, about five times cheaper: r = j pi/256 + a, |a| <= pi/512, where the series
// of a past its first terms needs only doubles; good to 2^-66 of the result. The answer is taken
// when that margin cannot move the rounding (all but about one call in ten thousand); false sends
// the caller to the full evaluation.
bool QuickSinOrCos(double x, bool cosine, double* out) {
    int quarter;
    DD r = ReduceQuarter(x, &quarter);
    // sin x: sin r, cos r, -sin r, -cos r by quarter; cos x: cos r, -sin r, -cos r, sin r.
    const bool negate = cosine ? (quarter == 1 || quarter == 2) : (quarter >= 2);
    if (quarter & 1) cosine = !cosine;
    double j;
    const DD a = SplitFine(r, &j);
    const double ah = a.hi, a2 = ah * ah;
    // sin a = a - a^3/6 + a^5/120 - a^7/5040; cos a = 1 - a^2/2 + a^4/24 - a^6/720
    const DD sa = FastTwoSum(ah, a.lo + ah * a2 * (-1.0 / 6 + a2 * (1.0 / 120 - a2 / 5040)));
    DD sq = TwoProd(ah, ah);
    sq.lo += 2 * ah * a.lo;
    const DD ca = Add(Add(DD{-0.5 * sq.hi, -0.5 * sq.lo}, 1.0), a2 * a2 * (1.0 / 24 - a2 / 720));
    DD sj, cj;
    FineSinCos(j, &sj, &cj);
    DD v = cosine ? Add(Mul(cj, ca), Neg(Mul(sj, sa))) : Add(Mul(sj, ca), Mul(cj, sa));
    const double margin = std::fabs(v.hi) * 0x1p-66;
    if (v.hi + (v.lo + margin) != v.hi || v.hi + (v.lo - margin) != v.hi) return false;
    *out = negate ? -v.hi : v.hi;
    return true;
}

// ---- arc tangent ----

// atan(y / x) for 0 < y, x to about 15 digits: two half-angle steps, then the series.
double RoughAtan(double y, double x) {
    bool swap = y > x;
    double t = swap ? x / y : y / x;
    for (int i = 0; i < 2; ++i) t = t / (1 + std::sqrt(1 + t * t));
    double t2 = t * t, sum = 0;
    for (int n = 19; n >= 1; n -= 2) sum = 1.0 / n - t2 * sum;
    double a = 4 * t * sum;
    return swap ? kPi.hi / 2 - a : a;
}

bool OddInteger(double y) {
    return std::fabs(y) < 0x1p53 && std::floor(y) == y && std::fmod(y, 2.0) != 0;
}

// The last results by argument: a frame asks for the same few hundred angles again and again
// (particles at whole degrees, rocks and the ship at their headings). Per thread; zero bits, the
// empty key, are +0, which never gets here.
struct Memo {
    static constexpr int kSize = 2048;
    uint64_t key[kSize];
    double value[kSize];

    template <class F>
    double Get(double x, F&& compute) {
        uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const int slot = int((bits * 0x9e3779b97f4a7c15ULL) >> 53);
        if (key[slot] != bits) {
            value[slot] = compute(x);
            key[slot] = bits;
        }
        return value[slot];
    }
};

thread_local Memo sin_memo, cos_memo;

// The quick path, else the full evaluation.
double SinOrCosOf(double x, bool cosine) {
    double quick;
    if (QuickSinOrCos(x, cosine, &quick)) return quick;
    DD s, c;
    SinCosOf(x, &s, &c);
    return Round(cosine ? c : s);
}

}  // namespace

double Sin(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0x1p-26) return x;
    return sin_memo.Get(x, [](double v) { return SinOrCosOf(v, false); });
}

double Cos(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < 0x1p-27) return 1;
    return cos_memo.Get(x, [](double v) { return SinOrCosOf(v, true); });
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool left = std::signbit(x);
    double ax = std::fabs(x), ay = std::fabs(y);
    double angle;   // in the upper half plane
    if (ay == 0) {
        angle = left ? kPi.hi : 0;
    } else if (ax == 0 || (std::isinf(ay) && !std::isinf(ax))) {
        angle = kPi.hi / 2;
    } else if (std::isinf(ax)) {
        angle = std::isinf(ay) ? (left ? Round(Mul(kPi, 0.75)) : kPi.hi / 4) : (left ? kPi.hi : 0);
    } else if (ay < ax * 0x1p-60) {   // atan t = t - t^3/3: t alone rounds right
        double t = ay / ax;
        angle = left ? Round(Add(kPi, -t)) : t;
    } else {
        // Both brought to [1, 2) at the larger, then one correction of a rough angle a0:
        // a = a0 + atan(u), u = (y cos a0 - x sin a0) / (x cos a0 + y sin a0), u about 1e-15.
        int e;
        Frexp(ax > ay ? ax : ay, &e);
        ax = Scale(ax, 1 - e);
        ay = Scale(ay, 1 - e);
        double a0 = RoughAtan(ay, ax);
        DD s0, c0;
        SinCosOf(a0, &s0, &c0);
        DD num = Add(Mul(c0, ay), Neg(Mul(s0, ax)));
        DD den = Add(Mul(c0, ax), Mul(s0, ay));
        DD u = Div(num, den);
        DD a = Add(Add(u, -u.hi * u.hi * u.hi / 3), a0);
        angle = Round(left ? Add(kPi, Neg(a)) : a);
    }
    return std::signbit(y) ? -angle : angle;
}

double Exp(double x) {
    if (std::isnan(x)) return x;
    return ExpOf({x, 0});
}

double Expm1(double x) {
    if (std::isnan(x)) return x;
    if (x > 709) return Exp(x);   // the 1 no longer shows
    if (x < -40) return -1;
    if (std::fabs(x) < 0x1p-54) return x;
    return Round(Expm1Of(x));
}

float Expm1(float x) {
    if (std::isnan(x)) return x;
    if (x > 89) return std::numeric_limits<float>::infinity();
    if (x < -40) return -1;
    if (std::fabs(x) < 0x1p-30f) return x;
    return RoundToFloat(Expm1Of(x));
}

double Log(double x) {
    if (std::isnan(x) || x < 0) return std::numeric_limits<double>::quiet_NaN();
    if (x == 0) return -kInf;
    if (std::isinf(x)) return x;
    return Round(LogOf(x));
}

double Pow(double x, double y) {
    if (y == 0 || x == 1) return 1;
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool odd = OddInteger(y);
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1) return 1;
        return (ax < 1) == (y < 0) ? kInf : 0;
    }
    if (ax == 0 || std::isinf(ax)) {   // 0 or infinity: its sign kept for odd powers
        double r = (ax == 0) == (y < 0) ? kInf : 0;
        return odd && std::signbit(x) ? -r : r;
    }
    if (x < 0 && std::floor(y) != y) return std::numeric_limits<double>::quiet_NaN();
    DD l = LogOf(ax);   // |log ax| >= 2^-53 here, so y is moderate unless the result is 0 or inf
    double r = l.hi * y > 800 ? kInf : l.hi * y < -800 ? 0 : ExpOf(Mul(l, y));
    return x < 0 && odd ? -r : r;
}

void SinCosDegrees(double degrees, double* s, double* c) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d == 0) { *s = 0; *c = 1; return; }
    if (d == 90) { *s = 1; *c = 0; return; }
    if (d == 180) { *s = 0; *c = -1; return; }
    if (d == 270) { *s = -1; *c = 0; return; }
    const double r = d * (kPi.hi / 180.0);
    *s = Sin(r);
    *c = Cos(r);
}

}  // namespace maths
