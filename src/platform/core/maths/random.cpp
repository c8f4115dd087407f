// The random numbers behind the rules: one seeded generator, the same sequence on every system.
#include <cmath>
#include <utility>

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
