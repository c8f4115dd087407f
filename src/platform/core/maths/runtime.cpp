// Random numbers and the degree-based maths of the run time.
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/maths/maths.h"
#include "platform/system.h"

namespace {

// PCG32 (XSH-RR output, 64-bit LCG state): small, fast, and the same sequence on every compiler,
// which the standard distributions do not promise.
struct Pcg32 {
    uint64_t state = 0x853c49e6748fea9bULL;
    static constexpr uint64_t kMul = 6364136223846793005ULL;
    static constexpr uint64_t kInc = 1442695040888963407ULL;

    void Seed(uint64_t seed) {
        state = 0;
        Next();
        state += seed;
        Next();
    }
    uint32_t Next() {
        uint64_t old = state;
        state = old * kMul + kInc;
        uint32_t xorshifted = (uint32_t)(((old >> 18) ^ old) >> 27);
        uint32_t rot = (uint32_t)(old >> 59);
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }
    // Uniform over [0, bound), bound >= 1, without modulo bias.
    uint32_t Below(uint32_t bound) {
        uint32_t threshold = (uint32_t)(-bound) % bound;
        for (;;) {
            uint32_t r = Next();
            if (r >= threshold) return r % bound;
        }
    }
};

Pcg32 rng;

constexpr double kRad = 3.14159265358979323846 / 180.0;

// Exact at multiples of 90 degrees, where the rules expect exact axes. Those are whole numbers, so
// any other angle is settled without the remainder of a division.
bool QuarterTurn(double degrees, int* quarter) {
    if (degrees != std::floor(degrees)) return false;   // NaN too
    if (std::fabs(degrees) < 1e9) {
        const long long n = (long long)degrees;
        if (n % 90 != 0) return false;
        *quarter = (int)((n / 90 % 4 + 4) % 4);
        return true;
    }
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d != 0 && d != 90 && d != 180 && d != 270) return false;
    *quarter = (int)(d / 90);
    return true;
}

// Worked out every time: exact at quarter turns, otherwise the shared sine and cosine.
double SinOf(double degrees) {
    int q;
    if (QuarterTurn(degrees, &q)) return q == 1 ? 1.0 : q == 3 ? -1.0 : 0.0;
    return maths::Sin(degrees * kRad);
}

double CosOf(double degrees) {
    int q;
    if (QuarterTurn(degrees, &q)) return q == 0 ? 1.0 : q == 2 ? -1.0 : 0.0;
    return maths::Cos(degrees * kRad);
}

// Whole degrees within two turns either way (the particles' and the saucer bullets' angles), each
// worked out once by the same functions, so the table gives the same bits, quarter turns included.
constexpr int kWholeDegrees = 720;
struct WholeDegrees {
    double sin[2 * kWholeDegrees + 1], cos[2 * kWholeDegrees + 1];
    WholeDegrees() {
        for (int n = -kWholeDegrees; n <= kWholeDegrees; ++n) {
            sin[n + kWholeDegrees] = SinOf(n);
            cos[n + kWholeDegrees] = CosOf(n);
        }
    }
};

// The table's index for `degrees`, or -1.
int WholeDegree(double degrees) {
    if (!(std::fabs(degrees) <= kWholeDegrees) || degrees != std::floor(degrees)) return -1;
    return (int)degrees + kWholeDegrees;
}

const WholeDegrees& Table() {
    static const WholeDegrees table;
    return table;
}

}  // namespace

void SeedRnd(uint32_t seed) { rng.Seed(seed); }

int Rand(int low, int high) {
    if (low > high) std::swap(low, high);
    uint64_t span = (uint64_t)((int64_t)high - low) + 1;
    uint32_t r = span > 0xffffffffULL ? rng.Next() : rng.Below((uint32_t)span);
    return (int)((int64_t)low + r);
}

float Rnd(float low, float high) {
    float u = (float)(rng.Next() >> 8) * (1.0f / 16777216.0f);   // [0, 1) in 2^-24 steps
    float r = low + (high - low) * u;
    // Rounding can land on `high` itself; the range is half-open.
    if (r == high && high != low) r = std::nextafter(high, low);
    return r;
}

double Sin(double degrees) {
    if (int i = WholeDegree(degrees); i >= 0) return Table().sin[i];
    return SinOf(degrees);
}

double Cos(double degrees) {
    if (int i = WholeDegree(degrees); i >= 0) return Table().cos[i];
    return CosOf(degrees);
}

double ATan2(double y, double x) { return maths::Atan2(y, x) / kRad; }
