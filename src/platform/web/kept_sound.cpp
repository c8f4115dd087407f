#include "platform/web/kept_sound.h"

#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/sdl/audio_device.h"

namespace {
bool keeping = false;
long presents = 0;
std::vector<int16_t> samples;   // interleaved stereo, 44100 frames a second
}  // namespace

void KeepSound() {
    keeping = true;
    RenderAudioByPresents();
}

bool KeepingSound() { return keeping; }

void KeepPresentSound() {
    if (keeping) TheAudio().RenderPresent(++presents, samples);
}

// The test reads the samples straight from the page's memory.
extern "C" {
EMSCRIPTEN_KEEPALIVE const int16_t* zing_sound_samples() { return samples.data(); }
EMSCRIPTEN_KEEPALIVE long zing_sound_sample_count() { return (long)samples.size(); }
}
