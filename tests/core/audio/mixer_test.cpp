#include "platform/core/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/core/fixtures.h"

namespace {

SoundRef MakeSound(int rate, int channels, size_t frames, int16_t value, bool loop) {
    auto s = std::make_shared<Sound>();
    s->rate = rate;
    s->channels = channels;
    s->loop = loop;
    s->samples.assign(frames * channels, value);
    return s;
}

std::vector<int16_t> MixFrames(Mixer& m, size_t frames) {
    std::vector<int16_t> out(2 * frames, 12345);
    m.Mix(out.data(), frames);
    return out;
}

// Starts a sound the way the program does: play, pan, volume, then the frame ends.
uint32_t Start(Mixer& m, const SoundRef& s, float pan = 0, float volume = 1) {
    uint32_t id = Mixer::NewId();
    m.Play(id, s);
    m.SetPan(id, pan);
    m.SetVolume(id, volume);
    m.Commit();
    return id;
}

double Db(float gain) { return 20.0 * std::log10(gain); }

TEST(MixerCurves, Volume) {
    EXPECT_FLOAT_EQ(Mixer::VolumeGain(1.0f), 1.0f);
    EXPECT_NEAR(Db(Mixer::VolumeGain(0.4f)), -8.75, 0.05);
    EXPECT_EQ(Mixer::VolumeGain(0.0f), 0.0f);
    EXPECT_EQ(Mixer::VolumeGain(-0.6f), 0.0f);        // limited to 0..1
    EXPECT_FLOAT_EQ(Mixer::VolumeGain(1.6f), 1.0f);
}

TEST(MixerCurves, Pan) {
    struct Case { float pan, position, left, right; };
    const Case cases[] = {
        {-1.0f, -1.0f, 1.0f, 0.0f},
        {-0.5f, -0.067, 1.0f, 0.933f},   // a quarter of the screen: about 7 % to the left
        {0.0f, 0.0f, 1.0f, 1.0f},
        {1.0f, 1.0f, 0.0f, 1.0f},
        {-3.0f, -1.0f, 1.0f, 0.0f},      // limited to -1..1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pan);
        EXPECT_NEAR(Mixer::PanPosition(c.pan), c.position, 0.001);
        float l, r;
        Mixer::PanGains(c.pan, l, r);
        EXPECT_NEAR(l, c.left, 0.001);
        EXPECT_NEAR(r, c.right, 0.001);
    }
}

TEST(Mixer, AppliesVolumeAndPanToOutput) {
    Mixer m(44100);
    Start(m, MakeSound(44100, 1, 100, 10000, false), -1.0f, 0.4f);
    auto out = MixFrames(m, 10);
    EXPECT_NEAR(out[0], 10000 * Mixer::VolumeGain(0.4f), 1);
    EXPECT_EQ(out[1], 0);
}

TEST(Mixer, NewChannelIsSilentUntilCommit) {
    Mixer m(44100);
    uint32_t id = Mixer::NewId();
    m.Play(id, MakeSound(44100, 1, 100, 1000, false));
    EXPECT_TRUE(m.Playing(id));
    EXPECT_EQ(MixFrames(m, 10)[0], 0);
    m.Commit();
    EXPECT_EQ(MixFrames(m, 10)[0], 1000);

    // Without a Commit() it starts late, not never.
    uint32_t late = Mixer::NewId();
    m.Play(late, MakeSound(44100, 1, 100, 7, true));
    EXPECT_EQ(MixFrames(m, 4410)[0], 1000);
    EXPECT_EQ(MixFrames(m, 1)[0], 7);
}

TEST(Mixer, LoopingPlaysUntilStoppedOneShotEnds) {
    Mixer m(44100);
    uint32_t loop = Start(m, MakeSound(44100, 1, 100, 100, true));
    uint32_t once = Start(m, MakeSound(44100, 1, 100, 100, false));
    MixFrames(m, 1000);
    EXPECT_TRUE(m.Playing(loop));
    EXPECT_FALSE(m.Playing(once));
    EXPECT_EQ(MixFrames(m, 1)[0], 100);
    m.Stop(loop);
    EXPECT_FALSE(m.Playing(loop));
    EXPECT_EQ(MixFrames(m, 1)[0], 0);
}

// A host that keeps no sound advances the channels instead of mixing them: afterwards they are
// where mixing would have left them (ended, looped round, resampled, paused), for channel after
// channel of a long run, so that the next mix is the same sample for sample.
TEST(Mixer, AdvancingLeavesTheChannelsWhereMixingWould) {
    auto ramp = [](int rate, size_t frames, bool loop) {
        auto s = MakeSound(rate, 1, frames, 0, loop);
        for (size_t i = 0; i < frames; ++i) s->samples[i] = int16_t(37 * i % 3000 + 7);
        return s;
    };
    Mixer mixed(44100), advanced(44100);
    // The limiter follows what is heard, and nothing is: the channels alone are compared.
    mixed.UseLimiter(false);
    advanced.UseLimiter(false);
    std::vector<std::pair<uint32_t, uint32_t>> ids;
    for (const SoundRef& s : {ramp(44100, 100, false), ramp(44100, 37, true), ramp(22050, 300, false),
                              ramp(11025, 53, true), ramp(44100, 5000, false)})
        ids.push_back({Start(mixed, s), Start(advanced, s)});
    mixed.Pause(ids[4].first);
    advanced.Pause(ids[4].second);
    for (size_t frames : {1u, 99u, 500u, 735u, 736u}) {
        MixFrames(mixed, frames);
        advanced.Advance(frames);
        EXPECT_EQ(advanced.ChannelCount(), mixed.ChannelCount()) << "after " << frames;
        for (auto [a, b] : ids) EXPECT_EQ(advanced.Playing(b), mixed.Playing(a)) << "after " << frames;
        EXPECT_EQ(MixFrames(advanced, 50), MixFrames(mixed, 50)) << "after " << frames;
    }
    // The one-shots have ended and gone; the loops and the paused channel stay.
    EXPECT_FALSE(advanced.Playing(ids[0].second));
    EXPECT_FALSE(advanced.Playing(ids[2].second));
    EXPECT_EQ(advanced.ChannelCount(), 3u);
}

TEST(Mixer, OverlappingChannelsSumAndSaturateWithoutTheLimiter) {
    Mixer m(44100);
    m.UseLimiter(false);
    auto s = MakeSound(44100, 2, 100, 20000, false);
    Start(m, s);
    Start(m, MakeSound(44100, 1, 100, 1000, false));
    EXPECT_EQ(MixFrames(m, 1)[0], 21000);
    Start(m, s);
    auto out = MixFrames(m, 1);
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
}

TEST(Mixer, OverlappingChannelsAreLimitedBelowFullScale) {
    Mixer m(44100);
    auto s = MakeSound(44100, 2, 100, 20000, false);
    Start(m, s);
    Start(m, MakeSound(44100, 1, 100, 1000, false));
    EXPECT_EQ(MixFrames(m, 1)[0], 21000);   // under the threshold: untouched
    Start(m, s);
    auto out = MixFrames(m, 1);
    EXPECT_NEAR(out[0], 32668, 1);   // 41,000 on the knee: 29491 + 3275 (1 - e^-3.5142)
    EXPECT_EQ(out[1], out[0]);
}

SoundRef LoadEffect(const std::string& name) {
    Bytes b = ReadAsset("snd/" + name);
    if (name.ends_with(".ogg")) return DecodeOgg(b.data(), b.size(), false);
    return DecodeWav(b.data(), b.size(), false);
}

// Output frames at 44,100 Hz for the whole of `s`, and a few after it.
size_t WholeFrames(const SoundRef& s) { return s->Frames() * 44100 / size_t(s->rate) + 10; }

std::vector<int16_t> MixWhole(const SoundRef& s, bool limit, float pan) {
    Mixer m(44100);
    m.UseLimiter(limit);
    Start(m, s, pan);
    return MixFrames(m, WholeFrames(s));
}

// A lone effect, as loud as the program ever plays one (volume 1, centred or at either edge), is
// exactly what the mixer without the limiter gives.
TEST(MixerLimiter, ALoneEffectIsBitExact) {
    struct Case { const char* name; int peak; };
    const Case cases[] = {   // the files' peaks, measured once: all under the threshold
        {"explode.ogg", 29327}, {"playerfire.ogg", 27906}, {"playerdead.wav", 27852}, {"ufo.wav", 18022},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundRef s = LoadEffect(c.name);
        ASSERT_TRUE(s);
        int peak = 0;
        for (int16_t v : s->samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_EQ(peak, c.peak);
        for (float pan : {-1.0f, 0.0f, 1.0f}) {
            SCOPED_TRACE(pan);
            auto limited = MixWhole(s, true, pan);
            ASSERT_EQ(limited, MixWhole(s, false, pan));
            if (pan == 0.0f) {   // centred at full volume: output frame 1000 is the file's own
                const size_t src = size_t(1000) * size_t(s->rate) / 44100, ch = size_t(s->channels);
                ASSERT_EQ(limited[2 * 1000], s->samples[src * ch]);
                ASSERT_EQ(limited[2 * 1000 + 1], s->samples[src * ch + ch - 1]);
            }
        }
    }
}

// Twenty explosions a frame apart (735 frames at 44,100 Hz): hard-clipped without the limiter,
// never at full scale with it; once they have died away a lone shot is exact again.
TEST(MixerLimiter, TwentyOverlappingExplosionsNeverReachFullScale) {
    SoundRef boom = LoadEffect("explode.ogg");
    SoundRef shot = LoadEffect("playerfire.ogg");
    ASSERT_TRUE(boom && shot);
    for (bool limit : {false, true}) {
        SCOPED_TRACE(limit ? "limited" : "clipped");
        Mixer m(44100);
        m.UseLimiter(limit);
        size_t full_scale = 0;
        int16_t lo = 0, hi = 0;
        auto count = [&](const std::vector<int16_t>& out) {
            for (int16_t v : out) {
                full_scale += v == 32767 || v == -32768;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        };
        for (int i = 0; i < 20; ++i) {
            Start(m, boom, i % 2 ? -0.5f : 0.5f);
            count(MixFrames(m, 735));
        }
        while (m.ChannelCount() > 0) count(MixFrames(m, 512));
        if (!limit) {
            EXPECT_GT(full_scale, 1000u);
            continue;
        }
        EXPECT_EQ(full_scale, 0u);
        EXPECT_GT(hi, 32000);     // limited, not merely quieter
        EXPECT_LT(lo, -32000);
        MixFrames(m, 44100);      // a second of silence
        Start(m, shot);
        EXPECT_EQ(MixFrames(m, WholeFrames(shot)), MixWhole(shot, false, 0));
    }
}

TEST(Mixer, StaleHandlesAndStopAreHarmless) {
    Mixer m(44100);
    uint32_t old_id = Start(m, MakeSound(44100, 1, 10, 100, false));
    MixFrames(m, 20);                      // the old sound has ended
    uint32_t new_id = Start(m, MakeSound(44100, 1, 100, 100, true));
    m.Stop(old_id);
    m.Stop(old_id);
    m.Pause(old_id);
    m.SetVolume(old_id, 0);
    m.Stop(0);
    m.Stop(0xfffffff0u);
    EXPECT_NE(old_id, new_id);
    EXPECT_TRUE(m.Playing(new_id));
    EXPECT_EQ(MixFrames(m, 1)[0], 100);
    m.Stop(new_id);
    m.Stop(new_id);
    EXPECT_EQ(m.ChannelCount(), 0u);
}

TEST(Mixer, PauseHoldsPositionResumeContinues) {
    Mixer m(44100);
    auto s = MakeSound(44100, 1, 100, 0, false);
    for (int i = 0; i < 100; ++i) s->samples[i] = int16_t(i);
    uint32_t id = Start(m, s);
    EXPECT_EQ(MixFrames(m, 10)[18], 9);
    m.Pause(id);
    EXPECT_EQ(MixFrames(m, 50)[0], 0);
    EXPECT_TRUE(m.Playing(id));
    m.Resume(id);
    EXPECT_EQ(MixFrames(m, 1)[0], 10);
}

TEST(Mixer, ResamplesToDeviceRate) {
    Mixer m(44100);
    auto s = MakeSound(22050, 2, 1000, 0, false);
    for (int i = 0; i < 1000; ++i) s->samples[2 * i] = s->samples[2 * i + 1] = int16_t(i * 10);
    uint32_t id = Start(m, s);
    auto out = MixFrames(m, 1999);
    EXPECT_EQ(out[2], 5);            // halfway between source frames 0 and 1
    EXPECT_EQ(out[4], 10);
    EXPECT_TRUE(m.Playing(id));
    MixFrames(m, 1);
    EXPECT_FALSE(m.Playing(id));     // 1000 frames at 22050 Hz last 2000 frames at 44100 Hz
}

}  // namespace
