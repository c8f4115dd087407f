#pragma once
// The sound-effect mixer: channels of decoded sounds mixed into interleaved stereo int16 at the
// device rate. No device here: the back end calls Mix() from its audio callback. Every public
// method locks one mutex, so the main thread and the callback may call them concurrently.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/core/audio/limiter.h"
#include "platform/float_mode.h"
#include "platform/sound.h"

class Mixer {
public:
    explicit Mixer(int device_rate = 44100);
    static constexpr int kMaxHoldMs = 100;

    // A fresh channel id, unique for the life of the process (shared by every mixer).
    static uint32_t NewId();

    // Starts `snd` on channel `id` from its first frame (replacing whatever that channel played),
    // looping if the sound says so. The channel is held silent until the next Commit(), so the
    // volume and pan set right after it are in place before anything is heard. A channel held for
    // kMaxHoldMs without a Commit() starts anyway, so a missing Commit() delays sound, never loses it.
    void Play(uint32_t id, const SoundRef& snd);
    // Makes the channels started since the last call audible. The back end calls it once a frame.
    void Commit();

    void Stop(uint32_t id);             // idempotent; unknown or finished ids are ignored
    void Pause(uint32_t id);
    void Resume(uint32_t id);
    void SetVolume(uint32_t id, float volume);   // limited to 0..1
    void SetPan(uint32_t id, float pan);         // limited to -1..1
    bool Playing(uint32_t id) const;    // started and not yet ended or stopped (paused counts)
    size_t ChannelCount() const;        // channels still held (playing, paused or not committed)

    // Mixes `frames` stereo frames into `out` (2 * frames samples), replacing its contents.
    void Mix(int16_t* out, size_t frames);
    // What Mix does to the channels over `frames`, without the sound: for a host that plays
    // nothing, so that finished channels end as they would have been heard to.
    void Advance(size_t frames);
    // On (the default): the sum goes through a Limiter instead of being clipped at full scale.
    void UseLimiter(bool on);

    // Volume v as a linear gain: an attenuation of (1 - v^0.1) x 100 dB; v <= 0 is silent.
    static float VolumeGain(float volume);
    // Pan p as a position on the left-to-right range -1..1: sign(p) x (1 - (1 - |p|)^0.1).
    static float PanPosition(float pan);
    // Linear balance on the mapped position P: the far side fades out, the near side stays whole
    // (left = min(1, 1 - P), right = min(1, 1 + P)); the centre plays both sides at full gain.
    static void PanGains(float pan, float& left, float& right);

private:
    struct Voice {
        uint32_t id = 0;
        SoundRef sound;
        uint64_t pos = 0;        // position in source frames, 32.32 fixed point
        uint64_t step = 0;       // source frames per output frame, 32.32 fixed point
        float gain = 1, left = 1, right = 1;
        bool paused = false;
        bool held = true;        // started since the last Commit(): not mixed yet
        size_t held_frames = 0;  // output frames spent held
    };
    Voice* Find(uint32_t id);
    const Voice* Find(uint32_t id) const;
    static bool MixVoice(Voice& v, float* acc, size_t frames);   // false once it has ended
    // The voices Mix takes out before mixing `frames`: held ones wait (up to kMaxHoldMs), paused
    // ones stay; the others go through `each` and go once it answers false.
    template <class Each>
    void Step(size_t frames, Each each);

    int device_rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<float> acc_;     // mixing accumulator, reused between callbacks
    Limiter limiter_;
    bool limit_ = true;
};
