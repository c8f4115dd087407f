// The page's audio half: the music driver's channels (DUMB) and the sound effects (our mixer)
// through one SDL2 audio device, which plays through Web Audio. Browsers keep it silent until the
// first click or key press (the page resumes it then). Its callback runs on the page's only
// thread, between frames, so nothing here needs a lock.
#include <SDL.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/core/module_renderer.h"
#include "platform/music.h"
#include "platform/sound.h"
#include "platform/web/backend.h"

namespace {

constexpr int kRate = 44100;

struct MusicVoice {
    uint32_t id = 0;
    std::unique_ptr<ModuleRenderer> renderer;
    bool playing = false;
};

SDL_AudioDeviceID device = 0;
bool held = false;
std::vector<MusicVoice> music_voices;   // the music driver's channels, while it is selected
std::unique_ptr<Mixer> mixer;           // the sound-effect driver, while it is selected
std::vector<int16_t> scratch;

MusicVoice* FindVoice(uint32_t id) {
    for (auto& v : music_voices)
        if (v.id == id) return &v;
    return nullptr;
}

void Callback(void*, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    const size_t frames = size_t(len) / 4;
    std::fill_n(out, 2 * frames, int16_t(0));
    if (held) return;
    if (mixer) {
        mixer->Mix(out, frames);
        return;
    }
    scratch.resize(2 * frames);
    for (auto& v : music_voices) {
        if (!v.playing) continue;
        size_t got = v.renderer->Render(scratch.data(), frames);
        for (size_t i = 0; i < 2 * got; ++i)
            out[i] = int16_t(std::clamp(int(out[i]) + int(scratch[i]), -32768, 32767));
    }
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

Channel AllocChannel() { return Channel{Mixer::NewId()}; }
void PlaySound(Channel ch, const SoundRef& snd) { if (mixer && ch) mixer->Play(ch.id, snd); }
void StopChannel(Channel ch) { if (mixer && ch) mixer->Stop(ch.id); }
void PauseChannel(Channel ch) { if (mixer && ch) mixer->Pause(ch.id); }
void ResumeChannel(Channel ch) { if (mixer && ch) mixer->Resume(ch.id); }
void ChannelVolume(Channel ch, float volume) { if (mixer && ch) mixer->SetVolume(ch.id, volume); }
void ChannelPan(Channel ch, float pan) { if (mixer && ch) mixer->SetPan(ch.id, pan); }
bool ChannelPlaying(Channel ch) { return mixer && ch && mixer->Playing(ch.id); }

void SelectMusicDriver() {
    mixer.reset();
    OpenDevice();
}

void SelectSoundDriver() {
    music_voices.clear();   // the music driver shuts down, and its channels with it
    if (!mixer) mixer = std::make_unique<Mixer>(kRate);
    OpenDevice();
}

MusicChannel CueMusic(const MusicRef& music) {
    MusicChannel ch{Mixer::NewId()};
    if (!music) return ch;
    MusicVoice v;
    v.id = ch.id;
    v.renderer = std::make_unique<ModuleRenderer>(music, kRate);
    music_voices.push_back(std::move(v));
    return ch;
}
void ResumeMusic(MusicChannel ch) { if (MusicVoice* v = FindVoice(ch.id)) v->playing = true; }
void PauseMusic(MusicChannel ch) { if (MusicVoice* v = FindVoice(ch.id)) v->playing = false; }

void AudioFrameEnd() {
    if (mixer) mixer->Commit();
}

void HoldAudio(bool h) {
    held = h;
    if (device) SDL_PauseAudioDevice(device, h ? 1 : 0);
}

void ShutdownAudio() {
    if (device) SDL_CloseAudioDevice(device);
    device = 0;
    music_voices.clear();
    mixer.reset();
}
