// Cost of the intro's point and oval load on the real GL back end: the dot grid's 27,692 plots,
// the cube's 125 ovals and 1,602 plots, then a read-back so the queued GL work is counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "platform/gl/gl_display.h"
#include "bench/frame_timer.h"

namespace {

bool Open() {
    static bool open = OpenDisplay(false);
    if (open) SetFramePacing(false);
    return open;
}

void DotGrid(int phase) {
    // 13,846 pairs of plots, a colour for each, as the wavy grid draws them (waves looked up per
    // row and column, so the figure is the drawing layer's cost).
    float a[53], b[262];
    for (int c = 0; c < 53; c++) a[c] = (float)std::sin((phase + 5 * c) * 0.0174533);
    for (int r = 0; r < 262; r++) b[r] = (float)std::cos((phase + 5 * r) * 0.0174533);
    for (int i = 0; i < 13846; i++) {
        int c = i % 53, r = i / 53;
        SetColor((int)(127 * a[c] + 127), (int)(127 * b[r] + 127), 200);
        Plot(16.0f * c - 30 + 20 * b[r], 100.0f + 1.5f * r + 20 * a[c]);
        SetColor((int)(64 * a[c] + 64), (int)(64 * b[r] + 64), 100);
        Plot(16.0f * c - 28 + 20 * b[r], 102.0f + 1.5f * r + 20 * a[c]);
    }
}

void Cube(int phase) {
    SetBlend(Blend::Alpha);
    SetAlpha(0.5f);
    for (int i = 0; i < 125; i++) {
        SetColor(std::min(4 * i, 255), std::min(8 * i, 255), std::min(16 * i, 255));
        DrawOval(300.0f + (i % 25) * 8 + phase % 7, 200.0f + (i / 5) * 6, 8, 8);
    }
    SetColor(255, 255, 255);
    for (int j = 0; j < 1602; j++) Plot(300.0f + (j * 37 % 200), 200.0f + (j * 13 % 150) + 0.3f);
    SetAlpha(1);
}

void BM_DotGridAndCubeReadBack(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    std::vector<uint8_t> pixels;
    int phase = 0;
    FrameTimer timer;
    for (auto _ : state) {
        timer.Start();
        Cls();
        SetViewport(0, 100, 800, 400);
        DotGrid(phase);
        Cube(phase);
        SetViewport(0, 0, 800, 600);
        ReadFramePixels(pixels);
        phase += 4;
        timer.Stop();
    }
    timer.Report(state);
}
BENCHMARK(BM_DotGridAndCubeReadBack)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_DotGridAndCubePresent(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    int phase = 0;
    FrameTimer timer;
    for (auto _ : state) {
        timer.Start();
        Cls();
        SetViewport(0, 100, 800, 400);
        DotGrid(phase);
        Cube(phase);
        SetViewport(0, 0, 800, 600);
        Present();
        phase += 4;
        timer.Stop();
    }
    timer.Report(state);
}
BENCHMARK(BM_DotGridAndCubePresent)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_ReadBackOnly(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    std::vector<uint8_t> pixels;
    FrameTimer timer;
    for (auto _ : state) {
        timer.Start();
        Cls();
        ReadFramePixels(pixels);
        timer.Stop();
    }
    timer.Report(state);
}
BENCHMARK(BM_ReadBackOnly)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

BENCHMARK_MAIN();
