// The one audio graph: the hand-over between the music driver and the sound-effect driver, what
// each renders, and a device's thread rendering while the main thread changes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/core/fixtures.h"
#include "platform/core/audio/audio_graph.h"

namespace {

int Peak(const std::vector<int16_t>& buf) {
    int peak = 0;
    for (int16_t v : buf) peak = std::max(peak, std::abs((int)v));
    return peak;
}

SoundRef Tone(int16_t level, bool loop) {
    auto tone = std::make_shared<Sound>();
    tone->rate = 44100;
    tone->channels = 1;
    tone->loop = loop;
    tone->samples.assign(4410, level);
    return tone;
}

MusicRef Song() {
    Bytes mod = MakeModule(1);
    return ParseModule(mod.data(), mod.size());
}

TEST(AudioGraph, MusicPlaysOnlyOnceResumedAndGoesAtTheHandOver) {
    AudioGraph g(44100);
    std::vector<int16_t> out(2 * 4410, 7);
    g.SelectMusic();
    MusicChannel song = g.Cue(Song());
    ASSERT_TRUE(song);
    g.Render(out.data(), 4410);
    EXPECT_EQ(Peak(out), 0) << "a cued song waits paused";
    g.SetMusicPlaying(song, true);
    g.Render(out.data(), 4410);
    EXPECT_GT(Peak(out), 500);

    // Effects are not heard while the music driver is selected.
    Channel fx{Mixer::NewId()};
    g.Play(fx, Tone(3000, true));
    g.Commit();
    EXPECT_FALSE(g.Playing(fx));

    // The hand-over: the music stops, the effects start.
    g.SelectSound();
    g.Render(out.data(), 4410);
    EXPECT_EQ(Peak(out), 0) << "the music voices went with the music driver";
    g.Play(fx, Tone(3000, true));
    g.Commit();
    EXPECT_TRUE(g.Playing(fx));
    g.Render(out.data(), 4410);
    EXPECT_GT(Peak(out), 1000);
    g.SetMusicPlaying(song, true);   // an old handle reaches nothing
    g.Stop(fx);
    g.Render(out.data(), 4410);
    EXPECT_EQ(Peak(out), 0);

    // And back: the effects go.
    g.Play(fx, Tone(3000, true));
    g.Commit();
    g.SelectMusic();
    EXPECT_FALSE(g.Playing(fx));
    g.Render(out.data(), 4410);
    EXPECT_EQ(Peak(out), 0);
}

TEST(AudioThreads, GraphHandsOverWhileADeviceThreadRenders) {
    AudioGraph g(44100);
    MusicRef song = Song();
    std::atomic<bool> stop{false};
    std::atomic<int> chunks{0}, loudest{0};
    std::thread device([&] {
        std::vector<int16_t> out(2 * 512);
        while (!stop.load()) {
            g.Render(out.data(), 512);
            loudest.store(std::max(loudest.load(), Peak(out)));
            chunks.fetch_add(1);
        }
    });
    const SoundRef tone = Tone(2000, false);
    for (int round = 0; round < 20; ++round) {
        g.SelectMusic();
        g.SetMusicPlaying(g.Cue(song), true);
        for (int frame = 0; frame < 5; ++frame) g.Commit();
        g.SelectSound();
        for (int frame = 0; frame < 5; ++frame) {
            Channel ch{Mixer::NewId()};
            g.Play(ch, tone);
            g.SetVolume(ch, 1);
            g.SetPan(ch, 0.5f);
            g.Commit();
            (void)g.Playing(ch);
        }
    }
    const int seen = chunks.load();
    while (chunks.load() < seen + 2) std::this_thread::yield();
    stop.store(true);
    device.join();
    EXPECT_GT(loudest.load(), 500);
    g.Clear();
}

}  // namespace
