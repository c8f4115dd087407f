// Cost of one intro-like frame on the real GL back end (llvmpipe under Xvfb): clear, the 320 x 67
// logo, present; of presenting alone, drawn straight into the window (argument 1) or through the
// offscreen target (0); and our empty frame against a bare SDL + OpenGL program's clear and swap,
// taken in turn. Pacing is off so the figures are the work itself.
#include <SDL.h>
#include <SDL_opengl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/gl/gl_display.h"
#include "bench/frame_timer.h"
#include "bench/peak_rss.h"

namespace {

bool Open() {
    static bool open = OpenDisplay(false);
    if (open) SetFramePacing(false);
    return open;
}

Image MakeLogo() {
    Image img;
    img.width = 320;
    img.height = 67;
    img.frames = 1;
    img.rgba.resize(320 * 67 * 4);
    for (int y = 0; y < 67; y++)
        for (int x = 0; x < 320; x++) {
            uint8_t* p = &img.rgba[(y * 320 + x) * 4];
            p[0] = (uint8_t)(x * 7);
            p[1] = (uint8_t)(y * 3);
            p[2] = (uint8_t)(x ^ y);
            p[3] = ((x / 8 + y / 8) % 3) ? 255 : 0;
        }
    return img;
}

void BM_FrameClearLogoPresent(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    Image logo = MakeLogo();
    int frame = 0;
    FrameTimer timer;
    for (auto _ : state) {
        timer.Start();
        Cls();
        DrawImage(logo, 240.0f + (frame++ % 80) * 0.5f, 10);
        Present();
        timer.Stop();
    }
    timer.Report(state);
}
BENCHMARK(BM_FrameClearLogoPresent)->Unit(benchmark::kMillisecond)->Iterations(400);

void BM_PresentOnly(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    ForceFrameTarget(state.range(0) == 0);
    FrameTimer timer;
    for (auto _ : state) {
        timer.Start();
        Present();
        timer.Stop();
    }
    timer.Report(state);
    ForceFrameTarget(false);
}
BENCHMARK(BM_PresentOnly)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(400);

double g_empty_ratio = 0;

// The reference: a window and a GL context of its own, cleared and swapped; nothing else.
struct BareGl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool Open() {
        window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 800, 600, SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (context) SDL_GL_SetSwapInterval(0);
        return context != nullptr;
    }
    void Frame() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
    }
};

void BM_EmptyFrameVsBareGl(benchmark::State& state) {
    if (!Open()) return state.SkipWithError("no display");
    SDL_Window* ours = SDL_GL_GetCurrentWindow();
    SDL_GLContext our_context = SDL_GL_GetCurrentContext();
    static BareGl bare;
    static bool bare_ok = bare.Open();
    if (!bare_ok) return state.SkipWithError(SDL_GetError());
    FrameTimer our_timer, bare_timer;
    for (auto _ : state) {
        SDL_GL_MakeCurrent(ours, our_context);
        our_timer.Start();
        Cls();
        Present();
        our_timer.Stop();
        SDL_GL_MakeCurrent(bare.window, bare.context);
        bare_timer.Start();
        bare.Frame();
        bare_timer.Stop();
    }
    SDL_GL_MakeCurrent(ours, our_context);
    our_timer.Report(state);
    const double ours_ms = our_timer.Median(), bare_ms = bare_timer.Median();
    state.counters["bare_median_ms"] = bare_ms;
    g_empty_ratio = ours_ms / bare_ms;
}
BENCHMARK(BM_EmptyFrameVsBareGl)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (g_empty_ratio > 0) std::printf("empty frame / bare SDL+GL clear and swap: %.2f  (goal <= 1.2)\n", g_empty_ratio);
    std::printf("peak RSS: %.1f MB\n", PeakRssMb());
    benchmark::Shutdown();
}
