// Cost of one audio callback's worth of mixing (512 frames at 44100 Hz, about 11.6 ms of sound)
// with a busy game's worth of overlapping effects, resampled from 22050 Hz stereo and 44100 Hz mono.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/audio/limiter.h"
#include "platform/core/audio/mixer.h"

static SoundRef Tone(int rate, int channels, bool loop) {
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->channels = channels;
    s->loop = loop;
    for (int i = 0; i < rate * channels; ++i) s->samples.push_back(int16_t(6000 * std::sin(i * 0.05)));
    return s;
}

static void BM_Mix512(benchmark::State& state) {
    Mixer m(44100);
    auto shot = Tone(22050, 2, true), hum = Tone(44100, 1, true);
    for (int i = 0; i < state.range(0); ++i) {
        uint32_t id = Mixer::NewId();
        m.Play(id, i % 2 ? shot : hum);
        m.SetPan(id, -1.0f + 0.1f * i);
        m.SetVolume(id, 0.4f);
    }
    m.Commit();
    std::vector<int16_t> out(1024);
    for (auto _ : state) {
        m.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK(BM_Mix512)->Arg(1)->Arg(8)->Arg(32);

// The limiter alone on 512 frames: 0 = under the threshold (passed through), 1 = every frame
// over it (the knee worked out per frame, the worst case).
static void BM_Limit512(benchmark::State& state) {
    Limiter lim;
    const float amplitude = state.range(0) ? 60000.0f : 20000.0f;
    std::vector<float> in(1024), buf(1024);
    for (int i = 0; i < 512; ++i) in[2 * i] = in[2 * i + 1] = float(amplitude * std::sin(i * 0.05));
    for (auto _ : state) {
        buf = in;
        lim.Process(buf.data(), 512);
        benchmark::DoNotOptimize(buf.data());
    }
    state.SetItemsProcessed(state.iterations() * 512);
}
BENCHMARK(BM_Limit512)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
