// Cost of the intro's point and oval load on the real GL back end: the dot grid's 27,692 plots,
// the cube's 125 ovals and 1,602 plots, then a read-back so the queued GL work is counted.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/readback.h"

namespace {

bool Open() {
    static bool open = OpenDisplay(false);
    if (open) SetFramePacing(false);
    return open;
}

void DotGrid(int phase) {
    // 13,846 pairs of plots, a colour for each, as the wavy grid draws them.
    for (int i = 0; i < 13846; i++) {
        int c = i % 53, r = i / 53;
        float a = (float)std::sin((phase + 5 * c) * 0.0174533), b = (float)std::cos((phase + 5 * r) * 0.0174533);
        SetColor((int)(127 * a + 127), (int)(127 * b + 127), 200);
        Plot(16.0f * c - 30 + 20 * b, 100.0f + 1.5f * r + 20 * a);
        SetColor((int)(64 * a + 64), (int)(64 * b + 64), 100);
        Plot(16.0f * c - 28 + 20 * b, 102.0f + 1.5f * r + 20 * a);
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
    for (auto _ : state) {
        Cls();
        SetViewport(0, 100, 800, 400);
        DotGrid(phase);
        Cube(phase);
        SetViewport(0, 0, 800, 600);
        ReadFramePixels(pixels);
        phase += 4;
    }
}
BENCHMARK(BM_DotGridAndCubeReadBack)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

void BM_DotGridAndCubePresent(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    int phase = 0;
    for (auto _ : state) {
        Cls();
        SetViewport(0, 100, 800, 400);
        DotGrid(phase);
        Cube(phase);
        SetViewport(0, 0, 800, 600);
        Present();
        phase += 4;
    }
}
BENCHMARK(BM_DotGridAndCubePresent)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

void BM_ReadBackOnly(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    std::vector<uint8_t> pixels;
    for (auto _ : state) {
        Cls();
        ReadFramePixels(pixels);
    }
}
BENCHMARK(BM_ReadBackOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
