/*
 * Renders modules that MakeModule builds in memory and checks that they are heard, that they loop,
 * and that damaged ones are refused. The looping test compares the loudest sample per window with
 * a floor, so it does not depend on exact output. Parsing is tested by cutting or altering one
 * good module, and loading by name goes through the shared file store, which is cleared before and
 * after.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/store.h"
#include "tests/core/fixtures.h"
#include "platform/core/audio/module_renderer.h"

namespace {

// Loudest sample in each `step`-frame window of `seconds` of stereo rendered at `rate`.
std::vector<int> Peaks(const MusicRef& music, int rate, int seconds, int step) {
    ModuleRenderer r(music, rate);
    std::vector<int> peaks;
    std::vector<int16_t> buf((size_t)step * 2);
    // Whole windows only: 5 s at 8000 Hz in steps of 4000 gives 5 * 8000 / 4000 = 10 peaks, and a
    // remainder would be dropped.
    for (int i = 0; i < seconds * rate / step; ++i) {
        EXPECT_EQ(r.Render(buf.data(), step), (size_t)step);
        int peak = 0;
        for (int16_t v : buf) peak = std::max(peak, std::abs((int)v));
        peaks.push_back(peak);
    }
    return peaks;
}

TEST(MusicTest, ModuleRendersAndLoopsPastItsEnd) {
    Bytes mod = MakeModule(1);   // one pattern at speed 1: 1.28 s, then it starts again
    MusicRef music = ParseModule(mod.data(), mod.size());
    ASSERT_TRUE(music);
    std::vector<int> peaks = Peaks(music, 8000, 5, 4000);   // half-second windows
    for (size_t i = 1; i < peaks.size(); ++i) EXPECT_GT(peaks[i], 500) << "window " << i;
}

TEST(MusicTest, RendererKeepsItsModuleAlive) {
    Bytes mod = MakeModule(1);
    // The temporary MusicRef is gone when this statement ends, so the Render below depends on the
    // renderer holding a reference of its own.
    auto r = std::make_unique<ModuleRenderer>(ParseModule(mod.data(), mod.size()), 44100);
    ASSERT_TRUE(r->Valid());
    std::vector<int16_t> buf(2000);
    EXPECT_EQ(r->Render(buf.data(), 1000), 1000u);
    ModuleRenderer none(nullptr, 44100);
    buf.assign(2000, 7);
    EXPECT_EQ(none.Render(buf.data(), 1000), 0u);
    EXPECT_EQ(buf, std::vector<int16_t>(2000, 0));
}

TEST(MusicTest, OnlyWholeFourChannelModulesParse) {
    const Bytes good = MakeModule(2);
    ASSERT_TRUE(ParseModule(good.data(), good.size()));
    ASSERT_TRUE(ValidModule(good.data(), good.size()));
    // The good file is 1084 + 2 * 1024 + 32 = 3164 bytes; these cuts fall inside the header, right
    // after it, after the first pattern and one byte before the end.
    for (size_t n : {size_t(0), size_t(1083), size_t(1084), size_t(1084 + 1024), good.size() - 1})
        EXPECT_FALSE(ParseModule(good.data(), n)) << n;
    struct Bad { const char* what; size_t at; uint8_t value; };
    // Byte 42 is the high byte of sample 1's length: a 1 there claims 256 + 16 = 272 words, or 544
    // bytes, where the file has 32.
    for (Bad c : {Bad{"tag", 1080, 'N'}, Bad{"tag", 1083, '!'}, Bad{"song length 0", 950, 0},
                  Bad{"song length 129", 950, 129}, Bad{"order names a third pattern", 953, 2},
                  Bad{"order past 63", 1079, 64}, Bad{"sample longer than the file", 20 + 22, 1}}) {
        Bytes b = good;
        b[c.at] = c.value;
        EXPECT_FALSE(ParseModule(b.data(), b.size())) << c.what;
    }
    ClearStore();
    AddFile("m", good.data(), (int32_t)good.size());
    EXPECT_TRUE(LoadMusic("m"));
    EXPECT_FALSE(LoadMusic("M"));
    ClearStore();
}

}  // namespace
