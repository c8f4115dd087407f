// The one PNG encoder, WAV writer and Ogg Vorbis encoder, checked through the program's own loaders.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/store.h"
#include "encoders/encoders.h"
#include "platform/image.h"
#include "platform/sound.h"

namespace {

using Bytes = std::vector<uint8_t>;

// TempDir() ends with a separator, so the prefix follows directly. A name with slashes in it leads
// into directories that nobody creates, which one test uses to make Open fail.
std::string TempPath(const std::string& name) { return ::testing::TempDir() + "zing_encoders_" + name; }

// A file that cannot be opened reads as empty, which then shows up as a mismatch in the caller's
// comparison.
Bytes ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Samples that jump about and wrap at 16 bits: -30000, -22081 and so on, with the ninth, 33352,
// becoming -32184. The step is odd, so no value repeats within 65536 samples, and a lost, doubled
// or swapped one changes the result.
std::vector<int16_t> Ramp(size_t n) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (int16_t)(i * 7919 - 30000);
    return s;
}

// Counts are samples over all channels, not frames: 6000 in stereo are 3000 frames. Each file is
// held against the one EncodeWav builds in a single call, then decoded.
TEST(WavWriterTest, StreamedFileEqualsTheWholeBufferAndDecodes) {
    struct Case { int channels; size_t samples, chunk; };
    // 4097 samples cross the writer's own 2048-sample buffer; odd chunks cross it unevenly.
    for (Case c : {Case{1, 1, 1}, Case{2, 10, 10}, Case{1, 4097, 4097}, Case{1, 4097, 3}, Case{2, 6000, 998}}) {
        const std::vector<int16_t> pcm = Ramp(c.samples);
        const std::string path = TempPath("stream.wav");
        WavWriter w;
        ASSERT_TRUE(w.Open(path, 22050, c.channels));
        // The last chunk is cut to what is left: 4097 samples in threes end with a write of 2.
        for (size_t at = 0; at < pcm.size(); at += c.chunk)
            ASSERT_TRUE(w.Write(pcm.data() + at, std::min(c.chunk, pcm.size() - at)));
        // Close must come before reading, since samples may still wait in the writer's buffer and
        // the header's sizes are not final until then.
        ASSERT_TRUE(w.Close());
        const Bytes file = ReadFile(path);
        EXPECT_EQ(file, EncodeWav(pcm.data(), pcm.size(), {c.channels, 22050})) << c.samples << "/" << c.chunk;
        SoundRef s = DecodeWav(file.data(), file.size(), false);
        ASSERT_TRUE(s) << c.samples << "/" << c.chunk;
        EXPECT_EQ(s->channels, c.channels);
        EXPECT_EQ(s->rate, 22050);
        EXPECT_EQ(s->samples, pcm);
        std::remove(path.c_str());
    }
}

TEST(WavWriterTest, ReopeningFinishesTheFirstFileAndFailuresAreReported) {
    const std::string first = TempPath("first.wav"), second = TempPath("second.wav");
    const std::vector<int16_t> pcm = Ramp(6);
    WavWriter w;
    ASSERT_TRUE(w.Open(first, 8000, 1));
    ASSERT_TRUE(w.Write(pcm.data(), pcm.size()));
    ASSERT_TRUE(w.Open(second, 8000, 1));   // closes the first, its sizes filled in
    EXPECT_EQ(ReadFile(first), EncodeWav(pcm.data(), pcm.size(), {1, 8000}));
    ASSERT_TRUE(w.Close());
    const auto empty = WavHeader({1, 8000}, 0);
    EXPECT_EQ(ReadFile(second), Bytes(empty.begin(), empty.end()));   // nothing written: a header alone

    // The writer was closed above, so this shows that a failed Open leaves nothing open: Write
    // then refuses and Close has nothing to do.
    EXPECT_FALSE(w.Open(TempPath("no/such/dir.wav"), 8000, 1));
    EXPECT_FALSE(w.Write(pcm.data(), pcm.size()));
    EXPECT_TRUE(w.Close());   // nothing open
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// The format is channels, rate, bits and tag, written as given even where the data disagrees: the
// header claims 8 bits over one 16-bit sample. The file is 44 header bytes and 2 of data.
TEST(WavWriterTest, TheHeaderSaysWhatItIsToldForTheLoaderTests) {
    const int16_t one = 1;
    const Bytes claimed = EncodeWav(&one, 1, {2, 48000, 8, 3});
    ASSERT_EQ(claimed.size(), 46u);
    EXPECT_EQ(claimed[20], 3);                                        // tag
    EXPECT_EQ(claimed[22], 2);                                        // channels
    // Follows from the claimed format: 48000 * 2 channels * 1 byte. The value fits in the three
    // low bytes, lowest first: 0x00, 0x77, 0x01.
    EXPECT_EQ(claimed[28] | claimed[29] << 8 | claimed[30] << 16, 96000);   // bytes per second
    EXPECT_EQ(claimed[32], 2);                                        // block align
    EXPECT_EQ(claimed[34], 8);                                        // bits
    EXPECT_EQ(claimed[40], 2);                                        // the data: one 16-bit sample
    EXPECT_FALSE(DecodeWav(claimed.data(), claimed.size(), false));
}

class PngEncoderTest : public ::testing::Test {
protected:
    // Runs before files_ is destroyed, so the store is emptied while the bytes it was given still
    // exist.
    void TearDown() override { ClearStore(); }
    // Decodes through the program's loader; the bytes live as long as the test.
    ImageRef Load(Bytes png) {
        // When files_ grows, the inner vectors are moved and their buffers stay put, so pointers
        // handed to AddFile earlier remain good.
        files_.push_back(std::move(png));
        // The number is the count of files so far, so each picture in a test gets its own name:
        // enc1.png, enc2.png.
        const std::string name = "enc" + std::to_string(files_.size()) + ".png";
        AddFile(name, files_.back().data(), (int32_t)files_.back().size());
        return LoadImage(name, 0);
    }
    std::vector<Bytes> files_;
};

TEST_F(PngEncoderTest, EverySettingGivesTheSamePixels) {
    const int w = 37, h = 5;
    Bytes rgb((size_t)w * h * 3);
    // The remainder is taken before the 1 is added, so values run from 1 to 250: byte 20 is 260 %
    // 250 + 1 = 11.
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (uint8_t)(1 + i * 13 % 250);
    PngPicture picture;
    picture.width = w;
    picture.height = h;
    // Points into rgb without copying, so rgb has to stay unchanged while the cases are encoded.
    picture.rows = rgb.data();

    // An empty optional leaves that setting at the library's default.
    struct Case { const char* what; std::optional<int> level, mem, strategy, filters; bool interlaced; };
    const Case cases[] = {
        {"libpng's defaults", {}, {}, {}, {}, false},
        {"the capture's", 1, {}, {}, PNG_FILTER_SUB, false},
        {"stored", 0, {}, {}, PNG_FILTER_NONE, false},
        {"smallest try", 9, 9, Z_RLE, PNG_FILTER_PAETH, false},
        {"all filters, interlaced", 9, 8, Z_FILTERED, PNG_ALL_FILTERS, true},
    };
    size_t stored = 0, smallest = 0;
    for (const Case& c : cases) {
        PngSettings s;
        s.level = c.level;
        s.mem_level = c.mem;
        s.strategy = c.strategy;
        s.filters = c.filters;
        picture.interlaced = c.interlaced;
        const Bytes png = EncodePng(picture, s);
        // An empty optional is not equal to 0, so only the stored case sets this size; the
        // strategy check below works the same way.
        if (c.level == 0) stored = png.size();
        if (c.strategy == Z_RLE) smallest = png.size();
        ImageRef img = Load(png);
        ASSERT_TRUE(img) << c.what;
        ASSERT_EQ(img->width, w);
        ASSERT_EQ(img->height, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = img->Pixel(0, x, y);
                const uint8_t* q = &rgb[((size_t)y * w + x) * 3];
                // The source has no alpha, so the loader must fill in 255.
                ASSERT_EQ(Bytes(p, p + 4), Bytes({q[0], q[1], q[2], 255})) << c.what << " " << x << "," << y;
            }
    }
    // Level 0 keeps the 37 * 5 * 3 = 555 bytes uncompressed, so its file must be larger than the
    // one from level 9, and no smaller than the pixels.
    EXPECT_GT(stored, smallest);   // the settings reach deflate
    EXPECT_GE(stored, rgb.size());
}

// Each case has pixels and a height of 1, so the refusal comes from the one property it gets
// wrong. It must come back as empty bytes.
TEST_F(PngEncoderTest, PicturesThePngFormatCannotHoldGiveNoBytes) {
    const Bytes pixels(64, 1);
    struct Case { const char* what; PngColour colour; int depth, width, palette_entries; };
    const Case cases[] = {
        {"rgb of 4 bits", PngColour::Rgb, 4, 2, 0},
        {"grey of 3 bits", PngColour::Grey, 3, 2, 0},
        {"palette of 16 bits", PngColour::Palette, 16, 2, 2},
        {"palette of 257 colours", PngColour::Palette, 8, 2, 257},
        {"no width", PngColour::Rgb, 8, 0, 0},
    };
    for (const Case& c : cases) {
        PngPicture p;
        p.width = c.width;
        p.height = 1;
        p.colour = c.colour;
        p.depth = c.depth;
        p.rows = pixels.data();
        // Three bytes for each colour, so 257 entries make 771 bytes, one colour more than 8 bits
        // can index.
        p.palette.assign((size_t)c.palette_entries * 3, 9);
        EXPECT_TRUE(EncodePng(p).empty()) << c.what;
    }
}

TEST(OggEncoderTest, FixedSerialGivesTheSameFileWithItsCommentAndExactLength) {
    const int frames = 3001;
    // Left and right samples alternate, so 3001 frames take 6002 floats.
    std::vector<float> pcm(2 * (size_t)frames);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.6f * std::sin(0.03f * (float)i);
    const Bytes a = EncodeOggVorbis(pcm, 2, 22050, 0.4f, 0x1234567, "made here");
    // The serial is read from bytes 14 to 17 below, so a short or empty result has to stop the
    // test first.
    ASSERT_GT(a.size(), 28u);
    EXPECT_EQ(a, EncodeOggVorbis(pcm, 2, 22050, 0.4f, 0x1234567, "made here"));
    EXPECT_EQ(a[14] | a[15] << 8 | a[16] << 16 | a[17] << 24, 0x1234567);   // the first page's serial
    // Vorbis keeps comments as plain NAME=value text, so the bytes can be searched for without
    // parsing the file.
    const std::string text = "COMMENT=made here";
    EXPECT_NE(std::search(a.begin(), a.end(), text.begin(), text.end()), a.end());
    SoundRef s = DecodeOgg(a.data(), a.size(), false);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->channels, 2);
    EXPECT_EQ(s->rate, 22050);
    // Vorbis codes in whole blocks, and 3001 is no round block size, so an end that is not trimmed
    // would show here.
    EXPECT_EQ(s->Frames(), (size_t)frames);
    // A serial differing by one must change the file, which shows that the argument is used.
    EXPECT_NE(EncodeOggVorbis(pcm, 2, 22050, 0.4f, 0x1234568, "made here"), a);

    // No channels is refused with empty bytes.
    EXPECT_TRUE(EncodeOggVorbis(pcm, 0, 22050, 0.4f, 1).empty());
}

}  // namespace
