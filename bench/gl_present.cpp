// Cost of one intro-like frame on the real GL back end (llvmpipe under Xvfb): clear, the 320 x 67
// logo, present; and of presenting alone, with the frame target copied to the window by a blit
// (argument 1) or by a textured quad (0). Pacing is off so the figures are the work itself.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/gl/gl_display.h"
#include "bench/frame_timer.h"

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

}  // namespace

BENCHMARK_MAIN();
