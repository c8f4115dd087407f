/*
 * Renders one 16-bit stereo stream from either the music voices or the effects mixer. Whether
 * mixer_ exists is the selection itself: the Select calls create or drop it, and Render and the
 * effects calls test it under the graph's lock. Rendering then passes through Fade for the mute,
 * and the present-based calls turn a present number into a frame count first.
 */
#include "platform/core/audio/audio_graph.h"

#include <algorithm>
#include <cmath>

void AudioGraph::SelectMusic() {
    std::lock_guard lock(mutex_);
    mixer_.reset();
}

void AudioGraph::SelectSound() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    // A mixer already there is kept, so selecting the effects twice does not cut off channels that
    // are playing.
    if (!mixer_) mixer_ = std::make_unique<Mixer>(rate_);
}

void AudioGraph::Clear() {
    std::lock_guard lock(mutex_);
    voices_.clear();
    mixer_.reset();
}

// The id is returned even for empty music; no voice carries it then, and SetMusicPlaying finds
// nothing to change.
MusicChannel AudioGraph::Cue(const MusicRef& music) {
    MusicChannel ch{Mixer::NewId()};
    if (!music) return ch;
    MusicVoice v;
    v.id = ch.id;
    v.renderer = std::make_unique<ModuleRenderer>(music, rate_);   // parsing stays outside the lock
    std::lock_guard lock(mutex_);
    voices_.push_back(std::move(v));
    return ch;
}

void AudioGraph::SetMusicPlaying(MusicChannel ch, bool playing) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_)
        if (v.id == ch.id) v.playing = playing;
}

void AudioGraph::Play(Channel ch, const SoundRef& snd) {
    WithMixer([&](Mixer* m) { if (m && ch) m->Play(ch.id, snd); });
}
void AudioGraph::Stop(Channel ch) {
    WithMixer([&](Mixer* m) { if (m && ch) m->Stop(ch.id); });
}
void AudioGraph::Pause(Channel ch) {
    WithMixer([&](Mixer* m) { if (m && ch) m->Pause(ch.id); });
}
void AudioGraph::Resume(Channel ch) {
    WithMixer([&](Mixer* m) { if (m && ch) m->Resume(ch.id); });
}
void AudioGraph::SetVolume(Channel ch, float volume) {
    WithMixer([&](Mixer* m) { if (m && ch) m->SetVolume(ch.id, volume); });
}
void AudioGraph::SetPan(Channel ch, float pan) {
    WithMixer([&](Mixer* m) { if (m && ch) m->SetPan(ch.id, pan); });
}
bool AudioGraph::Playing(Channel ch) const {
    return WithMixer([&](Mixer* m) { return m && ch && m->Playing(ch.id); });
}
void AudioGraph::Commit() {
    WithMixer([](Mixer* m) { if (m) m->Commit(); });
}

void AudioGraph::Render(int16_t* out, size_t frames) {
    std::fill_n(out, 2 * frames, int16_t(0));
    std::lock_guard lock(mutex_);
    if (mixer_) {
        mixer_->Mix(out, frames);
    } else {
        if (scratch_.size() < 2 * frames) scratch_.resize(2 * frames);
        for (auto& v : voices_) {
            if (!v.playing) continue;
            const size_t got = v.renderer->Render(scratch_.data(), frames);
            // Summed as int and clamped, so loud voices saturate instead of wrapping round: 30000
            // + 10000 gives 32767. Only the frames the renderer delivered are added.
            for (size_t i = 0; i < 2 * got; ++i)
                out[i] = int16_t(std::clamp(int(out[i]) + int(scratch_[i]), -32768, 32767));
        }
    }
    Fade(out, frames);
}

// Muting or unmuting in one step would click: the gain goes the whole way in 5 ms.
void AudioGraph::Fade(int16_t* out, size_t frames) {
    const float target = muted_ ? 0.0f : 1.0f;
    if (gain_ == target) {
        // The voices have already been rendered by now, so they have moved on; only their output
        // is wiped.
        if (target == 0) std::fill_n(out, 2 * frames, int16_t(0));
        return;
    }
    const float step = 1.0f / (float)std::max(1, rate_ / 200);
    for (size_t i = 0; i < frames; ++i) {
        // The min and max land exactly on the target, which the equality test above relies on. At
        // 44100 Hz the step is 1/220, so a full fade takes about 220 frames.
        gain_ = target > gain_ ? std::min(target, gain_ + step) : std::max(target, gain_ - step);
        out[2 * i] = (int16_t)std::lround(out[2 * i] * gain_);
        out[2 * i + 1] = (int16_t)std::lround(out[2 * i + 1] * gain_);
    }
}

// A difference of two running totals, so rounding never builds up: at 22050 Hz present 1 gets 367
// frames and present 2 gets 735 - 367 = 368.
long AudioGraph::PresentFrames(long n) const { return n * rate_ / 60 - (n - 1) * rate_ / 60; }

void AudioGraph::SkipPresent(long n) {
    WithMixer([&](Mixer* m) { if (m) m->Advance((size_t)PresentFrames(n)); });
}

void AudioGraph::RenderPresent(long n, std::vector<int16_t>& out) {
    const long frames = PresentFrames(n);
    const size_t at = out.size();
    out.resize(at + 2 * (size_t)frames);
    Render(out.data() + at, (size_t)frames);
}
