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

// The player's mute, with the music and with the effects: a fade of 5 ms to silence, everything
// going on unheard meanwhile (a muted effect ends when it would), and on unmuting, after a fade as
// short, exactly what a graph never muted plays.
TEST(AudioGraph, MutedEverythingGoesOnUnheard) {
    const size_t block = 735, fade = 44100 / 200;   // a present's frames; the fade's
    for (const bool effects : {false, true}) {
        AudioGraph plain(44100), muted(44100);
        Channel fx{Mixer::NewId()}, looped{Mixer::NewId()};
        for (AudioGraph* g : {&plain, &muted}) {
            if (effects) {
                g->SelectSound();
                g->Play(fx, Tone(3000, false));   // a tenth of a second: ends while muted
                g->Play(looped, Tone(-2000, true));
                g->Commit();
            } else {
                g->SelectMusic();
                g->SetMusicPlaying(g->Cue(Song()), true);
            }
        }
        std::vector<int16_t> a(2 * block), b(2 * block);
        int heard_while_muted = 0, loudest_plain = 0;
        for (int n = 0; n < 40; ++n) {
            const bool mutes = n == 2, unmutes = n == 30;
            if (mutes) muted.SetMuted(true);
            if (unmutes) muted.SetMuted(false);
            plain.Render(a.data(), block);
            muted.Render(b.data(), block);
            const bool silent = n >= 2 && n < 30;
            for (size_t i = 0; i < 2 * block; ++i) {
                const bool fading = (mutes || unmutes) && i < 2 * fade;
                if (fading) {
                    EXPECT_LE(std::abs((int)b[i]), std::abs((int)a[i])) << n << " " << i;
                } else if (silent) {
                    heard_while_muted += b[i] != 0;
                    loudest_plain = std::max(loudest_plain, std::abs((int)a[i]));
                } else {
                    ASSERT_EQ(b[i], a[i]) << (effects ? "effects" : "music") << ", present " << n << ", sample " << i;
                }
            }
            if (effects) {
                EXPECT_EQ(muted.Playing(fx), plain.Playing(fx)) << n;
            }
        }
        EXPECT_EQ(heard_while_muted, 0) << (effects ? "effects" : "music");
        EXPECT_GT(loudest_plain, 500) << "the twin plays meanwhile";
        EXPECT_FALSE(muted.muted());
        if (effects) {
            EXPECT_FALSE(muted.Playing(fx));
        }
    }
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
