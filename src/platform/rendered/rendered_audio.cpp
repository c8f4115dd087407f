// The same mixer and module renderer the program plays through, driven by whoever asks for sound.
#include "platform/rendered/rendered_audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/mixer.h"
#include "platform/core/module_renderer.h"
#include "platform/music.h"
#include "platform/sound.h"

namespace {

constexpr int kRate = 44100;

// One cued module with its own renderer. The renderer advances only when RenderAudio calls it, so
// a paused voice resumes where it left off.
struct MusicVoice {
    uint32_t id = 0;
    std::unique_ptr<ModuleRenderer> renderer;
    bool playing = false;
};

std::vector<MusicVoice> music_voices;   // the music driver's channels
// Null while music is selected; the effect functions test it, so their calls are then dropped.
std::unique_ptr<Mixer> mixer;           // the sound-effect driver, while it is selected
std::vector<int16_t> scratch;

// The pointer is good only until music_voices next grows or is cleared.
MusicVoice* FindVoice(uint32_t id) {
    for (auto& v : music_voices)
        if (v.id == id) return &v;
    return nullptr;
}

}  // namespace

// Needs no mixer, so ids can be had under either driver; music channels draw from the same source.
Channel AllocChannel() { return Channel{Mixer::NewId()}; }
void PlaySound(Channel ch, const SoundRef& snd) { if (mixer && ch) mixer->Play(ch.id, snd); }
void StopChannel(Channel ch) { if (mixer && ch) mixer->Stop(ch.id); }
void PauseChannel(Channel ch) { if (mixer && ch) mixer->Pause(ch.id); }
void ResumeChannel(Channel ch) { if (mixer && ch) mixer->Resume(ch.id); }
void ChannelVolume(Channel ch, float volume) { if (mixer && ch) mixer->SetVolume(ch.id, volume); }
void ChannelPan(Channel ch, float pan) { if (mixer && ch) mixer->SetPan(ch.id, pan); }
bool ChannelPlaying(Channel ch) { return mixer && ch && mixer->Playing(ch.id); }

MusicChannel CueMusic(const MusicRef& music) {
    MusicChannel ch{Mixer::NewId()};
    // The channel has an id but no voice, so resuming or pausing it finds nothing and does
    // nothing.
    if (!music) return ch;
    MusicVoice v;
    v.id = ch.id;
    v.renderer = std::make_unique<ModuleRenderer>(music, kRate);
    music_voices.push_back(std::move(v));
    return ch;
}
void ResumeMusic(MusicChannel ch) { if (MusicVoice* v = FindVoice(ch.id)) v->playing = true; }
void PauseMusic(MusicChannel ch) { if (MusicVoice* v = FindVoice(ch.id)) v->playing = false; }

void RenderedMusicSelected() { mixer.reset(); }

void RenderedSoundSelected() {
    music_voices.clear();   // the music driver shuts down, and its channels with it
    // Selecting the sound driver again keeps the present mixer and what it is playing.
    if (!mixer) mixer = std::make_unique<Mixer>(kRate);
}

void CommitRenderedSounds() {
    if (mixer) mixer->Commit();
}

// `out` must hold 2 * frames samples. It is silenced first because voices are added to it and may
// leave part of it unfilled. While a mixer exists it alone is heard, and a module cued then waits
// unrendered.
void RenderAudio(int16_t* out, size_t frames) {
    std::fill_n(out, 2 * frames, int16_t(0));
    if (mixer) {
        mixer->Mix(out, frames);
        return;
    }
    scratch.resize(2 * frames);
    for (auto& v : music_voices) {
        if (!v.playing) continue;
        size_t got = v.renderer->Render(scratch.data(), frames);
        // Only the `got` frames returned are added. The sum is limited after each voice: 30000 +
        // 10000 becomes 32767, and a third voice at -20000 then gives 12767, not 20000.
        for (size_t i = 0; i < 2 * got; ++i)
            out[i] = int16_t(std::clamp(int(out[i]) + int(scratch[i]), -32768, 32767));
    }
}

// With neither voices nor mixer left, RenderAudio gives silence.
void ClearRenderedAudio() {
    music_voices.clear();
    mixer.reset();
}
