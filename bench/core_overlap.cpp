// The overlap test against a naive full-screen rasterisation of both placed images.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "assets/store.h"
#include "platform/image.h"

namespace {

// Registration comes before the loads, whose paths are store names. A failed load leaves its
// pointer null, so every benchmark checks both images before placing them.
struct Sprites {
    ImageRef rock, ship;
    Sprites() {
        RegisterEmbeddedFiles();
        rock = LoadAnimImage("data\\gfx\\asteroids.png", 64, 64, 0, 3);
        ship = LoadImage("data\\gfx\\player.png");
        if (rock) MidHandle(*rock);
        if (ship) MidHandle(*ship);
    }
};
const Sprites& Get() {
    static Sprites s;
    return s;
}

// Every screen pixel sampled as drawn, into one 800 x 600 mask per image, then compared.
bool NaiveOverlap(const Placed& a, const Placed& b) {
    // Static, so the timed calls do not pay for allocation; each raster pass writes all 480,000
    // entries, so nothing is left over from the previous call.
    static std::vector<uint8_t> ma(800 * 600), mb(800 * 600);
    auto raster = [](const Placed& p, std::vector<uint8_t>& m) {
        double r = p.rotation * M_PI / 180, c = std::cos(r), s = std::sin(r);
        // The cosine of 90 degrees comes out near 6e-17 instead of 0, enough to push a sample
        // across a texel edge when floored.
        if (std::fmod(p.rotation, 90.0f) == 0) c = std::round(c), s = std::round(s);   // exact quarter turns
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                // Works backwards from the pixel's centre: the offset from the position is turned
                // back by the rotation, divided by the scale and added to the handle. At 90
                // degrees, scale 1 and handle (32, 32), an offset of (0.5, 10.5) gives texel (42,
                // 31).
                double dx = x + 0.5 - p.x, dy = y + 0.5 - p.y;
                int u = (int)std::floor(p.img->handle_x + (c * dx + s * dy) / p.scale_x);
                int v = (int)std::floor(p.img->handle_y + (-s * dx + c * dy) / p.scale_y);
                m[y * 800 + x] = u >= 0 && v >= 0 && u < p.img->width && v < p.img->height &&
                                 p.img->Opaque(p.frame, u, v);
            }
    };
    raster(a, ma);
    raster(b, mb);
    for (int i = 0; i < 800 * 600; ++i)
        if (ma[i] && mb[i]) return true;
    return false;
}

// Rock and ship with overlapping boxes, some touching and some not.
std::vector<std::pair<Placed, Placed>> NearPairs() {
    const Sprites& s = Get();
    std::vector<std::pair<Placed, Placed>> pairs;
    for (int i = 0; i < 16; ++i) {
        float a = i * 22.5f;
        // Distances cycle through 30, 34, 38 and 42 pixels. The rock turns 67.5 degrees a step and
        // the ship 22.5, so every fourth pair has both at exact quarter turns.
        int d = 30 + i % 4 * 4;
        pairs.push_back({Placed{s.rock.get(), 400, 300, i % 3, a * 3},
                         Placed{s.ship.get(), 400 + (int)(d * std::cos(a)), 300 + (int)(d * std::sin(a)), 0, a}});
    }
    return pairs;
}

// The version is chosen at compile time. Pairs are built before timing starts and point into the
// static sprites, which outlive them.
template <bool Naive>
void Near(benchmark::State& state) {
    if (!Get().rock || !Get().ship) return state.SkipWithError("embedded images missing");
    auto pairs = NearPairs();
    int hits = 0;
    size_t i = 0;
    for (auto _ : state) {
        const auto& p = pairs[i++ % pairs.size()];
        bool hit = Naive ? NaiveOverlap(p.first, p.second) : ImagesOverlap(p.first, p.second);
        hits += hit;
        benchmark::DoNotOptimize(hit);
    }
    // The share of timed tests that touched. Iteration counts need not be multiples of 16, so it
    // can differ slightly between the two versions.
    state.counters["hit_share"] = (double)hits / state.iterations();
}

template <bool Naive>
void Far(benchmark::State& state) {
    if (!Get().rock || !Get().ship) return state.SkipWithError("embedded images missing");
    // The positions are 500 pixels apart across and 380 down; the naive version still samples
    // 960,000 pixels to find no overlap.
    Placed rock{Get().rock.get(), 100, 120, 0, 33};
    Placed ship{Get().ship.get(), 600, 500, 0, 270};
    for (auto _ : state) {
        bool hit = Naive ? NaiveOverlap(rock, ship) : ImagesOverlap(rock, ship);
        benchmark::DoNotOptimize(hit);
    }
}

// Both versions must agree, or the figures mean nothing.
void Agreement(benchmark::State& state) {
    if (!Get().rock || !Get().ship) return state.SkipWithError("embedded images missing");
    for (auto _ : state) {
        for (const auto& p : NearPairs())
            if (NaiveOverlap(p.first, p.second) != ImagesOverlap(p.first, p.second))
                return state.SkipWithError("overlap test and naive version disagree");
    }
}

}  // namespace

BENCHMARK(Near<false>)->Name("Overlap/near");
BENCHMARK(Near<true>)->Name("Naive/near");
BENCHMARK(Far<false>)->Name("Overlap/far");
BENCHMARK(Far<true>)->Name("Naive/far");
// One pass is enough: the 16 pairs are the same every time.
BENCHMARK(Agreement)->Iterations(1);
BENCHMARK_MAIN();
