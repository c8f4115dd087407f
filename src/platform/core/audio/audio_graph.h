#pragma once
// The one audio graph: the music driver's voices (tracker modules rendered by DUMB) and the
// sound-effect driver's mixer with its limiter, rendered as one stream. Every host pulls the same
// graph: the desktop and the page from an audio device's callback, the capture tool a present's
// worth at a time. The main thread changes channels while a device's thread renders: the graph's
// lock guards its music voices and which driver is selected, and is held while the mixer takes its
// own lock inside it (always in that order, so the two never wait on each other).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/audio/mixer.h"
#include "platform/core/audio/module_renderer.h"
#include "platform/music.h"
#include "platform/sound.h"

class AudioGraph {
public:
    explicit AudioGraph(int rate = 44100) : rate_(rate) {}

    // The hand-over: selecting one driver ends the other's channels.
    void SelectMusic();   // the sound effects go
    void SelectSound();   // the music voices go; the effects mixer starts
    void Clear();         // both go (the program is ending)

    // The music driver: a cued module waits paused until resumed, and loops for ever.
    MusicChannel Cue(const MusicRef& music);
    void SetMusicPlaying(MusicChannel ch, bool playing);

    // The sound-effect driver; while the music driver is selected these do nothing.
    void Play(Channel ch, const SoundRef& snd);
    void Stop(Channel ch);
    void Pause(Channel ch);
    void Resume(Channel ch);
    void SetVolume(Channel ch, float volume);
    void SetPan(Channel ch, float pan);
    bool Playing(Channel ch) const;
    // The frame's new sounds become audible together (once a frame, after the present).
    void Commit();

    // The player's mute: everything plays on as before, unheard (a muted sound still ends when it
    // would, and the song goes on), faded out and in again over a few milliseconds. Any thread.
    void SetMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }

    // Renders `frames` interleaved stereo frames of what the selected driver plays: the resumed
    // music voices, or the sound effects.
    void Render(int16_t* out, size_t frames);
    // Renders the sound of present `n` (1 on) onto the end of `out`, for hosts that render it a
    // present at a time: exactly the rate's frames for every 60 presents, whatever the rounding
    // of one present.
    void RenderPresent(long n, std::vector<int16_t>& out);
    // What RenderPresent does to the sound effects' channels, without the sound (a host that
    // keeps none): they end as they would have been heard to. The music, never heard, stays
    // where it is.
    void SkipPresent(long n);

private:
    struct MusicVoice {
        uint32_t id = 0;
        std::unique_ptr<ModuleRenderer> renderer;
        bool playing = false;
    };
    long PresentFrames(long n) const;   // the rate's frames for every 60 presents
    template <class F>
    auto WithMixer(F f) const {
        std::lock_guard lock(mutex_);
        return f(mixer_.get());
    }

    void Fade(int16_t* out, size_t frames);

    const int rate_;
    std::atomic<bool> muted_{false};
    float gain_ = 1;   // what the last frame rendered was heard at; the renderer's own
    mutable std::mutex mutex_;
    std::vector<MusicVoice> voices_;
    std::unique_ptr<Mixer> mixer_;   // while the sound-effect driver is selected
    std::vector<int16_t> scratch_;
};
