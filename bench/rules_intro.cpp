// Cost of the intro's own rules per frame, without any drawing: the recording back end with
// recording off, so what is left is the grid, cube, raster, star and scroller arithmetic.
#include <benchmark/benchmark.h>

#include "frame/program.h"
#include "frame/state.h"
#include "platform/spy/spy.h"

namespace {

void BM_IntroFrameRules(benchmark::State& st) {
    ResetState();
    ResetSpy();
    spy().record_draws = false;
    spy().record_sounds = false;
    spy().answer = Answer::No;
    if (!StartUp()) return st.SkipWithError("start-up failed");
    for (auto _ : st)
        if (!IntroFrame()) state().intro_running = 1;   // keep going past the end of the text
}
BENCHMARK(BM_IntroFrameRules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
