// The stress game frame on the real GL back end (pacing off): clear, title, the play steps with
// all their drawing, present; against an empty frame (clear, present) through the same path.
// No sound driver is selected: the scene is rebuilt for every frame, and the sounds of all those
// rebuilt frames would pile up in the mixer, whose thread is not part of the frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/frame_timer.h"
#include "platform/gl/gl_display.h"
#include "stress_scene.h"

namespace {

StressAssets g_assets;

bool Open() {
    static bool open = OpenDisplay(false);
    if (open) SetFramePacing(false);
    return open;
}

void BM_GlEmptyFrame(benchmark::State& st) {
    if (!Open()) return st.SkipWithError("no display");
    FrameTimer timer;
    for (auto _ : st) {
        timer.Start();
        Cls();
        Present();
        timer.Stop();
    }
    timer.Report(st);
}
BENCHMARK(BM_GlEmptyFrame)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Arg 0: the whole stress frame; 1: without the particles; 2: without either kind of bullet;
// 3: neither, which shows where the rasteriser's time goes.
void BM_GlStressFrame(benchmark::State& st) {
    if (!Open()) return st.SkipWithError("no display");
    const int without = (int)st.range(0);
    FrameTimer timer;
    for (auto _ : st) {
        st.PauseTiming();
        BuildStressScene(1, g_assets);
        if (without & 1) state().particles_list.clear();
        if (without & 2) {
            state().bullet_list.clear();
            state().ufobullet_list.clear();
        }
        ReleaseRemovedInstances();
        st.ResumeTiming();
        timer.Start();
        Cls();
        DrawGameTitle();
        StressPlaySteps();
        Present();
        timer.Stop();
        ReleaseRemovedInstances();
    }
    timer.Report(st);
}
BENCHMARK(BM_GlStressFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

double g_ratio = 0;

// The stress frame and the empty frame taken in turn, so that the load of a shared machine falls
// on both alike; the ratio of their medians is printed at the end.
void BM_GlStressVsEmptyInterleaved(benchmark::State& st) {
    if (!Open()) return st.SkipWithError("no display");
    FrameTimer stress, empty;
    for (auto _ : st) {
        st.PauseTiming();
        BuildStressScene(1, g_assets);
        ReleaseRemovedInstances();
        st.ResumeTiming();
        stress.Start();
        Cls();
        DrawGameTitle();
        StressPlaySteps();
        Present();
        stress.Stop();
        ReleaseRemovedInstances();
        empty.Start();
        Cls();
        Present();
        empty.Stop();
    }
    stress.Report(st);
    st.counters["empty_median_ms"] = empty.Median();
    g_ratio = stress.Median() / empty.Median();
}
BENCHMARK(BM_GlStressVsEmptyInterleaved)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_ratio > 0) std::printf("stress frame / empty frame (interleaved): %.2f\n", g_ratio);
    benchmark::Shutdown();
}
