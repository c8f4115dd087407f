/*
 * Builds test input in memory and hands out small helpers for files, folders and key scripts. The
 * PNG, WAV and Ogg makers pass their arguments on to the encoders, while the module is written
 * byte by byte, so its size and every offset in it are fixed and tests can damage a chosen field.
 * The helpers share no state; a ScratchDir owns its folder from construction to destruction.
 */
#include "tests/core/fixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "encoders/encoders.h"

Bytes MakePng(const PngSpec& s) {
    const PngColour colour = (PngColour)s.color_type;
    // The picture takes only a pointer to these bytes, so they must live until EncodePng returns.
    const Bytes rows = PackPngSamples(s.pixels, s.w, s.h, colour, s.depth);
    PngPicture picture;
    picture.width = s.w;
    picture.height = s.h;
    picture.colour = colour;
    picture.depth = s.depth;
    picture.rows = rows.data();
    picture.palette = s.palette;
    picture.interlaced = s.interlaced;
    // The same list means two things: one alpha per palette entry, or a single transparent colour,
    // where grey gives one value and the other two stay 0.
    if (colour == PngColour::Palette)
        picture.palette_alpha.assign(s.trns.begin(), s.trns.end());
    else if (!s.trns.empty())
        picture.key = {(uint16_t)s.trns[0], (uint16_t)(s.trns.size() > 1 ? s.trns[1] : 0),
                       (uint16_t)(s.trns.size() > 2 ? s.trns[2] : 0)};
    return EncodePng(picture);
}

Bytes MakeWav(int channels, int rate, int bits, const std::vector<int16_t>& samples, int tag) {
    return EncodeWav(samples.data(), samples.size(), {channels, rate, bits, tag});
}

Bytes MakeOgg(int channels, int rate, int frames) {
    std::vector<float> pcm((size_t)frames * channels);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) pcm[(size_t)i * channels + c] = 0.5f * std::sin(i * 0.05f * (c + 1));
    return EncodeOggVorbis(pcm, channels, rate, 0.3f, 1);
}

// Keep `patterns` within 1 to 64: ParseModule refuses a song length of 0 and order entries above
// 63. The result is 1084 + 1024 * patterns + 32 bytes long.
Bytes MakeModule(int patterns) {
    Bytes m(1084, 0);
    std::memcpy(m.data(), "fixture", 7);
    const int sample_len = 32;                   // bytes
    uint8_t* h = &m[20];                         // sample 1
    h[22] = 0; h[23] = sample_len / 2;           // length in words
    h[25] = 64;                                  // volume
    h[26] = 0; h[27] = 0; h[28] = 0; h[29] = sample_len / 2;   // loop over all of it
    for (int s = 1; s < 31; ++s) m[20 + 30 * s + 29] = 1;    // unused: loop length 1 word
    m[950] = (uint8_t)patterns;
    m[951] = 127;
    for (int i = 0; i < patterns; ++i) m[952 + i] = (uint8_t)i;
    std::memcpy(&m[1080], "M.K.", 4);
    for (int p = 0; p < patterns; ++p) {
        Bytes pat(1024, 0);
        for (int row = 0; row < 64; row += 16) {   // sample 1, period 428, channel 0
            // A row is 4 channels of 4 bytes, hence 16 bytes a row, with channel 0 first.
            uint8_t* n = &pat[row * 16];
            // The period is split over two bytes, 428 = 1 * 256 + 172, and the sample number's low
            // four bits go in the upper half of the third.
            n[0] = 428 >> 8; n[1] = 428 & 255; n[2] = 1 << 4;
        }
        // Or-ed in, because the upper half of this byte already holds the sample number of the
        // note on row 0.
        pat[2] |= 0x0f;   // row 0: speed 1, so a pattern lasts 64 ticks = 1.28 s
        pat[3] = 1;
        m.insert(m.end(), pat.begin(), pat.end());
    }
    // Samples are signed bytes: 16 at 100, then 16 at -100 (stored as 156), one cycle of the
    // square wave.
    for (int i = 0; i < sample_len; ++i) m.push_back(i < sample_len / 2 ? 100 : (uint8_t)-100);
    return m;
}

Bytes ReadAsset(const std::string& rel) {
    std::ifstream f(std::string(ZING_SOURCE_DIR) + "/assets/data/" + rel, std::ios::binary);
    if (!f) return {};
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

ScratchDir::ScratchDir() {
    // A writable array, since mkdtemp replaces the X's in place; `path` then keeps a copy.
    char name[] = "/tmp/zing-test.XXXXXX";
    path = mkdtemp(name);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;   // a test that failed may leave it in any state
    std::filesystem::remove_all(path, ignored);
}

std::vector<std::string> ScratchDir::Names() const {
    std::vector<std::string> names;
    DIR* d = opendir(path.c_str());
    // Hidden files are skipped along with . and .., and the order is whatever readdir gives. A
    // folder that cannot be opened yields an empty list.
    while (dirent* e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.') names.push_back(e->d_name);
    if (d) closedir(d);
    return names;
}

KeyScript ParsedScript(const std::string& text) {
    KeyScript script;
    std::string error;
    // The expectation does not stop the test, so after a failure the caller gets the script as the
    // parser left it.
    EXPECT_TRUE(ParseKeyScript(text, script, error)) << error;
    return script;
}
