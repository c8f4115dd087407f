#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include "platform/audio/audio.h"
#include "platform/host.h"
#include "platform/sound.h"
#ifndef __EMSCRIPTEN__
#include "platform/sdl/quiet_stderr.h"
#endif

namespace {

SDL_AudioDeviceID device = 0;
bool by_presents = false;   // the host renders the graph; no device is opened
bool unseen = false, paused = false;

void PlayUnlessHeld() {
    if (device) SDL_PauseAudioDevice(device, unseen || paused ? 1 : 0);
}

void Callback(void*, Uint8* stream, int len) {
    TheAudio().Render(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
}

void OpenDevice() {
    if (device || by_presents) return;
#ifndef __EMSCRIPTEN__
    QuietStderr quiet;
#endif
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
#ifdef __EMSCRIPTEN__
    want.samples = 2048;   // Web Audio asks in large blocks; smaller ones only add calls
#else
    want.samples = 512;    // about 12 ms: short enough that a shot is heard with its frame
#endif
    want.callback = Callback;
    // No changes allowed: SDL converts to whatever the output wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    PlayUnlessHeld();
}

}  // namespace

// Without a device nothing would ever mix the effects, and a sound once started would report
// playing for ever: the graph then holds no effects mixer, and every effect operation is a no-op.
void SelectMusicDriver() {
    OpenDevice();
    TheAudio().SelectMusic();
}

void SelectSoundDriver() {
    OpenDevice();
    if (device || by_presents) TheAudio().SelectSound();
    else TheAudio().Clear();
}

void HoldAudio(bool held) {
    unseen = held;
    PlayUnlessHeld();
}

void PauseAudio(bool p) {
    paused = p;
    PlayUnlessHeld();
}

void ShutdownAudio() {
    if (device) {
        SDL_CloseAudioDevice(device);   // waits for a running callback to return
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    device = 0;
    TheAudio().Clear();
}

void RenderAudioByPresents() { by_presents = true; }
