// Cost of the game rules alone (updates, collisions, the drawing calls into a recorder that keeps
// nothing) in a stress frame, and how it grows with the number of rocks and bullets.
#include <benchmark/benchmark.h>

#include "game/rock_grid.h"
#include "platform/spy/spy.h"
#include "stress_scene.h"

namespace {

StressAssets g_assets;

// The second argument 0 walks every rock for every bullet instead of asking the rock grid. The
// rocks shot grow with the square of the scale (more bullets in a denser field), and each costs
// its split, particles and sound: that part of the frame cannot grow linearly.
void BM_StressFrameRules(benchmark::State& st) {
    const int scale = (int)st.range(0);
    UseRockGrid(st.range(1) != 0);
    StressScene scene;
    uint64_t added = 0;
    for (auto _ : st) {
        st.PauseTiming();
        ResetRecorder();
        spy().record_draws = false;
        spy().record_sounds = false;
        scene = BuildStressScene(scale, g_assets);
        added = state().asteroid_list.added();
        st.ResumeTiming();
        StressPlaySteps();
        ReleaseRemovedInstances();
    }
    UseRockGrid(true);
    st.counters["rocks_shot"] =
        scene.rocks + (double)(state().asteroid_list.added() - added) - state().asteroid_list.count();
    st.counters["rocks"] = scene.rocks;
    st.counters["bullets"] = scene.bullets;
    st.counters["saucer_bullets"] = scene.saucer_bullets;
    st.counters["particles"] = scene.particles;
}
BENCHMARK(BM_StressFrameRules)
    ->Args({1, 1})->Args({2, 1})->Args({4, 1})
    ->Args({1, 0})->Args({2, 0})->Args({4, 0})
    ->Unit(benchmark::kMicrosecond);

// A quiet level-1 frame for comparison: four rocks, one ship.
void BM_QuietFrameRules(benchmark::State& st) {
    ResetRecorder();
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
