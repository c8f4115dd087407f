// Cost of one audio callback's worth of mixing (512 frames at 44100 Hz, about 11.6 ms of sound)
// with a busy game's worth of overlapping effects, resampled from 22050 Hz stereo and 44100 Hz mono.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/mixer.h"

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

BENCHMARK_MAIN();
