// The sound-effect driver: our mixer on an SDL2 audio device (44100 Hz, stereo, S16), and the
// switching between it and the music driver. A device that cannot be opened leaves the driver
// silent: channels still get ids and every operation is a no-op.
#include <SDL.h>

#include <memory>

#include "platform/core/mixer.h"
#include "platform/sdl/backend.h"
#include "platform/sdl/quiet_stderr.h"
#include "platform/sound.h"

namespace {

constexpr int kRate = 44100;

struct SoundDevice {
    SDL_AudioDeviceID id = 0;
    std::unique_ptr<Mixer> mixer;
} device;

void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
}

void CloseSoundDevice() {
    if (device.id) {
        SDL_CloseAudioDevice(device.id);   // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device.id = 0;
    device.mixer.reset();
}

void OpenSoundDevice() {
    if (device.id) return;
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    auto mixer = std::make_unique<Mixer>(kRate);
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 512;   // about 12 ms: short enough that a shot is heard with its frame
    want.callback = Callback;
    want.userdata = mixer.get();
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    device.id = id;
    device.mixer = std::move(mixer);
    SDL_PauseAudioDevice(id, 0);
}

Mixer* Active() { return device.mixer.get(); }

}  // namespace

Channel AllocChannel() { return Channel{Mixer::NewId()}; }

void PlaySound(Channel ch, const SoundRef& snd) {
    if (Mixer* m = Active(); m && ch) m->Play(ch.id, snd);
}

void StopChannel(Channel ch) {
    if (Mixer* m = Active(); m && ch) m->Stop(ch.id);
}

void PauseChannel(Channel ch) {
    if (Mixer* m = Active(); m && ch) m->Pause(ch.id);
}

void ResumeChannel(Channel ch) {
    if (Mixer* m = Active(); m && ch) m->Resume(ch.id);
}

void ChannelVolume(Channel ch, float volume) {
    if (Mixer* m = Active(); m && ch) m->SetVolume(ch.id, volume);
}

void ChannelPan(Channel ch, float pan) {
    if (Mixer* m = Active(); m && ch) m->SetPan(ch.id, pan);
}

bool ChannelPlaying(Channel ch) {
    Mixer* m = Active();
    return m && ch && m->Playing(ch.id);
}

void AudioFrameEnd() {
    if (Mixer* m = Active()) m->Commit();
}

void SelectMusicDriver() {
    CloseSoundDevice();
    OpenMusicStream();
}

void SelectSoundDriver() {
    CloseMusicStream(false);
    OpenSoundDevice();
}

void HoldAudio(bool held) {
    HoldMusicStream(held);
    if (device.id) SDL_PauseAudioDevice(device.id, held ? 1 : 0);
}

void ShutdownAudio() {
    CloseMusicStream(true);
    CloseSoundDevice();
}
