/*
 * Checks that WAV and Ogg data held in memory decodes to the expected channel count, rate, frame
 * count and loop flag, and that malformed input gives an empty SoundRef instead of a partial
 * sound. The WAV tests compare whole sample vectors, since 16-bit PCM is stored exactly; the Ogg
 * test judges the signal by its peak, since the coding is lossy. The rejection tests mostly damage
 * copies of one good buffer. The last test goes through the shared file store, which it clears
 * before and after its own entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/store.h"
#include "tests/core/fixtures.h"
#include "platform/sound.h"

namespace {

// The step of 997 makes neighbouring samples differ, so a shifted or swapped sample shows up in a
// comparison. The cast keeps the low 16 bits: index 0 gives -20000, index 52 gives 31844, and
// index 53 wraps from 32841 to -32695.
std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (int16_t)(i * 997 - 20000);
    return s;
}

// Little-endian, as RIFF fields are. It overwrites in place and never grows b, so at + 3 must
// already be a valid index.
void Put32(Bytes& b, size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = (uint8_t)(v >> 8 * i); }

TEST(WavTest, DecodesPcm16OfOneOrTwoChannelsAtAnyRate) {
    struct Case { int channels, rate; size_t samples; };
    // The third number counts interleaved values, not frames: 200 values in two channels make 100
    // frames.
    for (Case c : {Case{1, 44100, 101}, Case{2, 22050, 200}, Case{1, 8000, 1}, Case{2, 96000, 2}}) {
        std::vector<int16_t> pcm = Ramp(c.samples);
        Bytes wav = MakeWav(c.channels, c.rate, 16, pcm);
        SoundRef s = DecodeWav(wav.data(), wav.size(), c.channels == 1);
        ASSERT_TRUE(s) << c.channels << " " << c.rate;
        EXPECT_EQ(s->channels, c.channels);
        EXPECT_EQ(s->rate, c.rate);
        EXPECT_EQ(s->loop, c.channels == 1);
        EXPECT_EQ(s->Frames(), c.samples / c.channels);
        EXPECT_EQ(s->samples, pcm);
    }
}

TEST(WavTest, ChunksAreFoundAndBoundsChecked) {
    const Bytes good = MakeWav(1, 44100, 16, Ramp(10));   // fmt at 12, data header at 36, samples at 44
    Bytes with_list = good;   // an odd-sized chunk before the data, padded to even
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    with_list.insert(with_list.begin() + 36, list, list + sizeof list);
    // The RIFF size leaves out its own first 8 bytes, so the 76 bytes here give 68. With the old
    // 56 the data chunk would run past the declared end.
    Put32(with_list, 4, (uint32_t)with_list.size() - 8);
    Bytes trailing = good;   // bytes after the RIFF chunk are not part of it
    trailing.insert(trailing.end(), {1, 2, 3});
    SoundRef a = DecodeWav(with_list.data(), with_list.size(), false);
    SoundRef b = DecodeWav(trailing.data(), trailing.size(), false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->samples, Ramp(10));
    EXPECT_EQ(b->samples, Ramp(10));

    struct Bad { const char* what; size_t at; uint32_t value; int width; };
    const Bad cases[] = {
        {"riff size past the end", 4, 1000, 4},
        {"riff size huge", 4, 0xfffffff0u, 4},
        {"fmt length past the end", 16, 0x7fffffff, 4},
        {"fmt shorter than 16", 16, 14, 4},
        {"data length past the end", 40, 22, 4},
        {"data length huge", 40, 0xffffffffu, 4},
        {"float format", 20, 3, 2},
        {"three channels", 22, 3, 2},
        {"no channels", 22, 0, 2},
        {"rate 0", 24, 0, 4},
        {"block align", 32, 4, 2},
        {"8-bit", 34, 8, 2},
        {"24-bit", 34, 24, 2},
        {"no fmt chunk", 12, 0x20746d67, 4},   // "gmt "
        {"no data chunk", 36, 0x61746164 ^ 0x20, 4},
        {"not RIFF", 0, 0x46464952 ^ 1, 4},
        {"not WAVE", 8, 0x45564157 ^ 1, 4},
    };
    for (const Bad& c : cases) {
        Bytes b2 = good;
        // Writes only the field's own width: four bytes at 20 would also overwrite the channel
        // count at 22.
        for (int i = 0; i < c.width; ++i) b2[c.at + i] = (uint8_t)(c.value >> 8 * i);
        EXPECT_FALSE(DecodeWav(b2.data(), b2.size(), false)) << c.what;
    }
    Bytes odd = good;   // half a sample
    odd.push_back(0);
    // Both lengths are made to agree with the 65 bytes present, 57 for RIFF and 21 for the data:
    // ten samples and one byte over.
    Put32(odd, 4, (uint32_t)odd.size() - 8);
    Put32(odd, 40, 21);
    EXPECT_FALSE(DecodeWav(odd.data(), odd.size(), false));
    Bytes data_first = MakeWav(1, 44100, 16, {});   // a data chunk before the format
    std::rotate(data_first.begin() + 12, data_first.begin() + 36, data_first.end());
    EXPECT_FALSE(DecodeWav(data_first.data(), data_first.size(), false));
    EXPECT_FALSE(DecodeWav(MakeWav(1, 44100, 16, {}).data(), 44, false));   // no samples
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(DecodeWav(good.data(), n, false)) << n;
}

TEST(OggTest, DecodesTheExactFrameCount) {
    struct Case { int channels, rate, frames; };
    for (Case c : {Case{2, 22050, 5003}, Case{1, 44100, 300}}) {
        Bytes ogg = MakeOgg(c.channels, c.rate, c.frames);
        SoundRef s = DecodeOgg(ogg.data(), ogg.size(), true);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->channels, c.channels);
        EXPECT_EQ(s->rate, c.rate);
        EXPECT_TRUE(s->loop);
        EXPECT_EQ(s->Frames(), (size_t)c.frames);
        int peak = 0;
        // A half-scale sine peaks near 16383 in 16 bits, so the limit of 8000 leaves ample room
        // for coding loss.
        for (int16_t v : s->samples) peak = std::max(peak, std::abs((int)v));
        EXPECT_GT(peak, 8000);   // the 0.5 sine came through
    }
}

TEST(OggTest, DamagedCutOrPaddedStreamsGiveNoSound) {
    const Bytes good = MakeOgg(2, 22050, 5003);
    for (size_t n : {size_t(0), size_t(4), size_t(27), size_t(100), good.size() / 2, good.size() - 1})
        EXPECT_FALSE(DecodeOgg(good.data(), n, false)) << "cut to " << n;
    // The integer step spreads at least 23 flips over the stream, starting at its first byte. It
    // needs a stream of 23 bytes or more, or the step would be 0 and the loop endless.
    for (size_t at = 0; at < good.size(); at += good.size() / 23) {
        Bytes bad = good;
        bad[at] ^= 0x04;
        EXPECT_FALSE(DecodeOgg(bad.data(), bad.size(), false)) << "flip at " << at;
    }
    Bytes padded = good;
    padded.insert(padded.end(), 100, 0);
    EXPECT_FALSE(DecodeOgg(padded.data(), padded.size(), false));
}

TEST(LoadSoundTest, PicksTheDecoderByTheFileItself) {
    Bytes wav = MakeWav(2, 11025, 16, Ramp(8)), ogg = MakeOgg(1, 22050, 1000);
    Bytes neither = wav;
    // Only the four-byte tag changes; the rest is still a valid WAV.
    std::memcpy(neither.data(), "RIFX", 4);
    ClearStore();
    AddFile("a.ogg", wav.data(), (int32_t)wav.size());   // the name does not decide
    AddFile("b.wav", ogg.data(), (int32_t)ogg.size());
    AddFile("c", neither.data(), (int32_t)neither.size());
    AddFile("d", wav.data(), 8);
    SoundRef a = LoadSound("a.ogg", true), b = LoadSound("b.wav", false);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_EQ(a->rate, 11025);
    EXPECT_TRUE(a->loop);
    EXPECT_EQ(b->Frames(), 1000u);
    EXPECT_FALSE(b->loop);
    EXPECT_FALSE(LoadSound("c", false));
    EXPECT_FALSE(LoadSound("d", false));
    EXPECT_FALSE(LoadSound("missing", false));
    ClearStore();
}

}  // namespace
