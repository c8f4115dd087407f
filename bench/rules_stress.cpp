// Cost of the game rules alone (updates, collisions, the drawing calls into a recorder that keeps
// nothing) in a stress frame, and how it grows with the number of rocks and bullets.
#include <benchmark/benchmark.h>

#include "platform/spy/spy.h"
#include "stress_scene.h"

namespace {

StressAssets g_assets;

void BM_StressFrameRules(benchmark::State& st) {
    const int scale = (int)st.range(0);
    StressScene scene;
    for (auto _ : st) {
        st.PauseTiming();
        ResetRecorder();
        spy().record_draws = false;
        spy().record_sounds = false;
        scene = BuildStressScene(scale, g_assets);
        st.ResumeTiming();
        StressPlaySteps();
        ReleaseRemovedInstances();
    }
    st.counters["rocks"] = scene.rocks;
    st.counters["bullets"] = scene.bullets;
    st.counters["saucer_bullets"] = scene.saucer_bullets;
    st.counters["particles"] = scene.particles;
}
BENCHMARK(BM_StressFrameRules)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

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
