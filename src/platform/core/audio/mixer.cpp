/*
 * Keeps a list of voices, one for each channel id, and sums those that are audible into a float
 * accumulator that is limited and then rounded to int16. Play puts a voice in the list held,
 * Commit releases it, and Step decides at each block which voices advance and which leave. Mix and
 * Advance both go through Step, so channels end alike whether or not sound is made. A voice's
 * presence in the list is what Playing reports.
 */
#include "platform/core/audio/mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/maths/maths.h"

Mixer::Mixer(int device_rate)
    : device_rate_(device_rate > 0 ? device_rate : 44100), limiter_(device_rate_) {}

uint32_t Mixer::NewId() {
    static std::atomic<uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

float Mixer::VolumeGain(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume <= 0) return 0;   // 100 dB down is still audible in int16: 0 means silence
    // For a volume of 0.5, 0.5^0.1 is about 0.933, so the attenuation is 6.7 dB and the gain about
    // 0.46.
    double db = (1.0 - maths::Pow(double(volume), 0.1)) * 100.0;
    return float(maths::Pow(10.0, -db / 20.0));
}

float Mixer::PanPosition(float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    // The curve is flat near the centre: a pan of 0.5 maps to about 0.067, which leaves the left
    // side at 0.933 and the right at 1.
    double mag = 1.0 - maths::Pow(1.0 - std::fabs(double(pan)), 0.1);
    return float(pan < 0 ? -mag : mag);
}

void Mixer::PanGains(float pan, float& left, float& right) {
    float p = PanPosition(pan);
    left = std::min(1.0f, 1.0f - p);
    right = std::min(1.0f, 1.0f + p);
}

Mixer::Voice* Mixer::Find(uint32_t id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(uint32_t id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::Play(uint32_t id, const SoundRef& snd) {
    std::lock_guard lock(mutex_);
    if (id == 0) return;
    Voice* v = Find(id);
    if (!snd || snd->rate <= 0 || (snd->channels != 1 && snd->channels != 2) || snd->Frames() == 0) {
        // An unplayable sound still ends what the channel was playing, as a playable one would by
        // replacing it.
        if (v) voices_.erase(voices_.begin() + (v - voices_.data()));
        return;
    }
    if (!v) {
        voices_.push_back(Voice{});
        v = &voices_.back();
        v->id = id;
    }
    // Gain and pan are not reset here: a channel still in the list keeps them, while a new voice
    // starts at full gain and centred.
    v->sound = snd;
    v->pos = 0;
    // A 22050 Hz sound on a 44100 Hz device steps by half a source frame, 2^31 in this format.
    v->step = (uint64_t(snd->rate) << 32) / uint64_t(device_rate_);
    v->paused = false;
    v->held = true;
    v->held_frames = 0;
}

void Mixer::Commit() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) v.held = false;
}

void Mixer::Stop(uint32_t id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

void Mixer::Pause(uint32_t id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = true;
}

void Mixer::Resume(uint32_t id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->paused = false;
}

void Mixer::SetVolume(uint32_t id, float volume) {
    // Worked out before the lock is taken, so a mixing callback does not wait for it.
    float gain = VolumeGain(volume);
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) v->gain = gain;
}

void Mixer::SetPan(uint32_t id, float pan) {
    float left, right;
    PanGains(pan, left, right);
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->left = left;
        v->right = right;
    }
}

void Mixer::UseLimiter(bool on) {
    std::lock_guard lock(mutex_);
    limit_ = on;
}

bool Mixer::Playing(uint32_t id) const {
    std::lock_guard lock(mutex_);
    return Find(id) != nullptr;
}

size_t Mixer::ChannelCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

// Linear interpolation between neighbouring source frames; a looping sound interpolates from its
// last frame into its first.
bool Mixer::MixVoice(Voice& v, float* acc, size_t frames) {
    const Sound& s = *v.sound;
    const int16_t* data = s.samples.data();
    const uint64_t n = s.Frames();
    const uint64_t end = n << 32;
    const int ch = s.channels;
    const float gl = v.gain * v.left, gr = v.gain * v.right;
    for (size_t i = 0; i < frames; ++i) {
        if (v.pos >= end) {
            if (!s.loop) return false;
            // The remainder keeps the fraction past the end, so a loop does not drift in pitch or
            // timing.
            v.pos %= end;
        }
        uint64_t a = v.pos >> 32;
        // With 4 source frames, frame 3 blends into frame 0 when looping and into itself
        // otherwise, so the read never passes the data.
        uint64_t b = a + 1 < n ? a + 1 : (s.loop ? 0 : a);
        float f = float(v.pos & 0xffffffffu) * (1.0f / 4294967296.0f);
        float l0 = data[a * ch], l1 = data[b * ch];
        float l = l0 + (l1 - l0) * f, r = l;
        if (ch == 2) {
            float r0 = data[a * ch + 1], r1 = data[b * ch + 1];
            r = r0 + (r1 - r0) * f;
        }
        acc[2 * i] += l * gl;
        acc[2 * i + 1] += r * gr;
        v.pos += v.step;
    }
    // Tells of the end in the block that reaches it, so the voice is gone at once rather than one
    // block later.
    return s.loop || v.pos < end;
}

template <class Each>
void Mixer::Step(size_t frames, Each each) {
    // At 44100 Hz this is 4410 frames. With blocks of 512 the ninth brings the count to 4608 and
    // releases the voice, which is first heard in the tenth.
    const size_t max_hold = size_t(device_rate_) * kMaxHoldMs / 1000;
    std::erase_if(voices_, [&](Voice& v) {
        if (v.held) {
            v.held_frames += frames;
            if (v.held_frames < max_hold) return false;
            v.held = false;   // no Commit() came: play it late rather than never
            return false;
        }
        if (v.paused) return false;
        // The senses are opposite: each answers true to keep a voice, erase_if takes true as
        // removal.
        return !each(v);
    });
}

void Mixer::Mix(int16_t* out, size_t frames) {
    std::lock_guard lock(mutex_);
    if (acc_.size() < 2 * frames) acc_.resize(2 * frames);
    std::fill_n(acc_.begin(), 2 * frames, 0.0f);
    Step(frames, [&](Voice& v) { return MixVoice(v, acc_.data(), frames); });
    if (limit_) limiter_.Process(acc_.data(), frames);
    // The clamp matters when the limiter is off, as the float sum can then exceed the int16 range.
    for (size_t i = 0; i < 2 * frames; ++i)
        out[i] = int16_t(std::clamp(std::lrint(acc_[i]), -32768L, 32767L));
}

void Mixer::Advance(size_t frames) {
    std::lock_guard lock(mutex_);
    Step(frames, [&](Voice& v) {
        const uint64_t end = uint64_t(v.sound->Frames()) << 32;
        // One multiplication lands where adding the step once a frame would, so a voice ends in
        // the same block as under Mix.
        v.pos += v.step * frames;
        if (!v.sound->loop) return v.pos < end;
        v.pos %= end;   // where the mixing would have wrapped it
        return true;
    });
}
