// Cost of the game rules alone (updates, collisions, the drawing calls into a recorder that keeps
// nothing) in a stress frame, and how it grows with the number of rocks and bullets.
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/rock_grid.h"
#include "platform/spy/spy.h"
#include "stress_scene.h"

namespace {

StressAssets g_assets;

// The rocks shot, the new rocks among them, and the counts of the scene measured.
void Count(benchmark::State& st, const StressScene& scene, uint64_t added) {
    st.counters["rocks_shot"] =
        scene.rocks + (double)(state().asteroid_list.added() - added) - state().asteroid_list.count();
    st.counters["rocks"] = scene.rocks;
    st.counters["bullets"] = scene.bullets;
    st.counters["saucer_bullets"] = scene.saucer_bullets;
    st.counters["particles"] = scene.particles;
}

// One measured frame of the scene at `scale`: the field is `field` times the display's area, the
// particles `crowd` times the usual.
void StressFrames(benchmark::State& st, int scale, double field, int crowd) {
    UseRockGrid(st.range(1) != 0);
    StressScene scene;
    uint64_t added = 0;
    for (auto _ : st) {
        st.PauseTiming();
        ResetSpy();
        spy().record_draws = false;
        spy().record_sounds = false;
        spy().display_width = (int)std::lround(kDisplayWidth * std::sqrt(field));
        spy().display_height = (int)std::lround(kDisplayHeight * std::sqrt(field));
        scene = BuildStressScene(scale, g_assets, crowd);
        added = state().asteroid_list.added();
        st.ResumeTiming();
        StressPlaySteps();
        ReleaseRemovedInstances();
    }
    UseRockGrid(true);
    Count(st, scene, added);
}

// The second argument 0 walks every rock for every bullet instead of asking the rock grid. The
// rocks shot grow with the square of the scale (more bullets in a denser field), and each costs
// its split, particles and sound: that part of the frame cannot grow linearly.
void BM_StressFrameRules(benchmark::State& st) { StressFrames(st, (int)st.range(0), 1, 1); }
BENCHMARK(BM_StressFrameRules)
    ->Args({1, 1})->Args({2, 1})->Args({4, 1})
    ->Args({1, 0})->Args({2, 0})->Args({4, 0})
    ->Unit(benchmark::kMicrosecond);

// Rocks, bullets and particles times the scale in a field as many times larger (a game has a few
// saucers at most, so they stay three): the same density, so the rocks shot, the particles made
// and the rocks near each bullet grow only with the scale, and what grows faster is the pairs of
// objects tested.
void BM_SpreadStressFrameRules(benchmark::State& st) {
    const int scale = (int)st.range(0);
    StressFrames(st, scale, scale, scale);
}
BENCHMARK(BM_SpreadStressFrameRules)
    ->Args({1, 1})->Args({2, 1})->Args({4, 1})
    ->Args({1, 0})->Args({2, 0})->Args({4, 0})
    ->Unit(benchmark::kMicrosecond);

// A quiet level-1 frame for comparison: four rocks, one ship.
void BM_QuietFrameRules(benchmark::State& st) {
    ResetSpy();
    spy().record_draws = false;
    spy().record_sounds = false;
    BuildStressScene(1, g_assets);
    ProgramState& s = state();
    s.level = 1;
    s.asteroid_list.clear();
    s.bullet_list.clear();
    s.ufobullet_list.clear();
    s.ufo_list.clear();
    s.particles_list.clear();
    s.player_list.walk([](Player& p) { p.shield = 4; });
    StartLevel(1);
    for (auto _ : st) {
        s.player_list.walk([](Player& p) { p.shield = 4; });
        s.ufo_timer = 0;
        StressPlaySteps();
        ReleaseRemovedInstances();
    }
}
BENCHMARK(BM_QuietFrameRules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
