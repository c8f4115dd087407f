// The page's audio half: the music driver's channels (DUMB) and the sound effects (our mixer),
// rendered on demand, through one SDL2 audio device, which plays through Web Audio. Browsers keep
// it silent until the first click or key press (the page resumes it then). Its callback runs on
// the page's only thread, between frames, so nothing here needs a lock.
#include <SDL.h>

#include <algorithm>

#include "platform/rendered/rendered_audio.h"
#include "platform/sound.h"
#include "platform/web/backend.h"

namespace {

constexpr int kRate = 44100;

SDL_AudioDeviceID device = 0;
bool held = false;

void Callback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = size_t(len) / 4;
    if (held) {
        std::fill_n(out, 2 * frames, int16_t(0));
        return;
    }
    RenderAudio(out, frames);
}

// A page without Web Audio stays silent: channels still get ids, every operation a no-op.
void OpenDevice() {
    if (device) return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 2048;   // Web Audio asks in large blocks; smaller ones only add calls
    want.callback = Callback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device) SDL_PauseAudioDevice(device, 0);
}

}  // namespace

void SelectMusicDriver() {
    RenderedMusicSelected();
    OpenDevice();
}

void SelectSoundDriver() {
    RenderedSoundSelected();
    OpenDevice();
}

void AudioFrameEnd() { CommitRenderedSounds(); }

void HoldAudio(bool h) {
    held = h;
    if (device) SDL_PauseAudioDevice(device, h ? 1 : 0);
}

void ShutdownAudio() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    ClearRenderedAudio();
}
