// The mixer and the module renderer as the devices use them: the main thread changes channels
// while an audio thread renders. Run under ThreadSanitizer by `make test-threads`.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/core/fixtures.h"
#include "platform/core/audio/mixer.h"
#include "platform/core/audio/module_renderer.h"

namespace {

// Calls `render` on a thread of its own, chunk after chunk, until destroyed.
class AudioThread {
public:
    template <class F>
    explicit AudioThread(F render) : thread_([this, render]() mutable {
        while (!stop_.load()) {
            render();
            chunks_.fetch_add(1);
        }
    }) {}
    ~AudioThread() {
        stop_.store(true);
        thread_.join();
    }
    int Chunks() const { return chunks_.load(); }
    void WaitFor(int chunks) const {
        while (Chunks() < chunks) std::this_thread::yield();
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> chunks_{0};
    std::thread thread_;
};

int Peak(const std::vector<int16_t>& buf) {
    int peak = 0;
    for (int16_t v : buf) peak = std::max(peak, std::abs((int)v));
    return peak;
}

TEST(AudioThreads, MixerTakesChannelChangesWhileItMixes) {
    Mixer m(44100);
    auto tone = std::make_shared<Sound>();
    tone->rate = 22050;
    tone->channels = 1;
    tone->loop = true;
    tone->samples.assign(441, 1000);
    std::atomic<int> loudest{0};
    std::vector<uint32_t> ids;
    {
        std::vector<int16_t> out(2 * 512);
        AudioThread audio([&] {
            m.Mix(out.data(), 512);
            loudest.store(std::max(loudest.load(), Peak(out)));
        });
        // A frame's worth of sound calls, as the game makes them, for 300 frames.
        for (int frame = 0; frame < 300; ++frame) {
            const uint32_t id = Mixer::NewId();
            m.Play(id, tone);
            m.SetPan(id, (frame % 3 - 1) * 0.5f);
            m.SetVolume(id, 1);
            ids.push_back(id);
            if (ids.size() > 4) {
                m.Stop(ids.front());
                ids.erase(ids.begin());
            }
            m.Commit();
            EXPECT_TRUE(m.Playing(id));
        }
        audio.WaitFor(audio.Chunks() + 2);   // at least one whole chunk after the last Commit
    }
    EXPECT_EQ(m.ChannelCount(), 4u);   // looping: the last four play on
    EXPECT_GE(loudest.load(), 1000);
}

TEST(AudioThreads, MusicVolumeSetWhileAnotherThreadRenders) {
    Bytes mod = MakeModule(1);
    MusicRef music = ParseModule(mod.data(), mod.size());
    ASSERT_TRUE(music);
    ModuleRenderer r(music, 8000);
    std::vector<int> peaks;   // one per chunk, written by the audio thread only
    std::vector<int16_t> buf(2 * 400);
    int silenced_at = 0;
    {
        AudioThread audio([&] {
            r.Render(buf.data(), 400);
            peaks.push_back(Peak(buf));
        });
        audio.WaitFor(6);
        r.SetVolume(0);
        silenced_at = audio.Chunks();
        audio.WaitFor(silenced_at + 8);
    }
    ASSERT_GE((int)peaks.size(), silenced_at + 8);
    for (int i = 1; i < 6; ++i) EXPECT_GT(peaks[i], 500) << "chunk " << i;
    // The chunk under way may still use the old volume, and DUMB's click removal fades the step
    // out over the next 50 ms chunks or so; after that, silence.
    for (size_t i = silenced_at + 4; i < peaks.size(); ++i) EXPECT_EQ(peaks[i], 0) << "chunk " << i;
}

}  // namespace
