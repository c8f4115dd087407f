/*
 * Builds small PNGs in memory and checks what the image loader makes of them: pixel values,
 * masking of black, cutting into frames, and refusal of bad input. Put registers a picture in the
 * asset store and returns the name to load it by, and At reads one pixel back for comparison with
 * an expected colour. The DecodePng test bypasses the store and passes bytes directly, whole, cut
 * short or altered.
 */
#include <gtest/gtest.h>

#include <array>

#include "assets/store.h"
#include "tests/core/fixtures.h"
#include "platform/image.h"

// The fixture tables leave trailing PngSpec fields at their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

using Rgba = std::array<int, 4>;

// Widens the bytes to int, so a failed comparison prints plain numbers.
Rgba At(const Image& img, int frame, int x, int y) {
    const uint8_t* p = img.Pixel(frame, x, y);
    return {p[0], p[1], p[2], p[3]};
}

class ImageTest : public ::testing::Test {
protected:
    // AddFile was handed pointers into files_, so the store is emptied here, before the fixture
    // destroys those bytes.
    void TearDown() override { ClearStore(); }
    // Registers bytes that live as long as the test.
    std::string Put(Bytes b) {
        files_.push_back(std::move(b));
        std::string name = "t\\" + std::to_string(files_.size()) + ".png";
        // The pointer comes from the element in files_, not from b, which is gone once Put
        // returns.
        AddFile(name, files_.back().data(), (int32_t)files_.back().size());
        return name;
    }
    std::vector<Bytes> files_;
};

// Each fixture is 2 x 1: a black pixel then a coloured one, in every PNG layout the loader expands.
TEST_F(ImageTest, EveryLayoutDecodesToRgbaAndOnlyAlphaLessPicturesAreMasked) {
    struct Case {
        const char* what;
        PngSpec spec;
        Rgba black, other;   // after loading with the default flags
    };
    // A spec starts with width, height, PNG colour type and bit depth, then the samples. Without
    // alpha or tRNS, a black pixel becomes transparent and takes its neighbour's colour; with
    // either, black keeps its colour and the alpha the file gives it. In the 2-bit grey case the
    // sample 2 out of 3 expands to 2 * 255 / 3 = 170.
    const Case cases[] = {
        {"rgb", {2, 1, 2, 8, {0, 0, 0, 10, 20, 30}}, {10, 20, 30, 0}, {10, 20, 30, 255}},
        {"rgb 16-bit keeps the high bytes", {2, 1, 2, 16, {0, 0, 0, 0x1234, 0xff00, 0x80ff}},
         {0x12, 0xff, 0x80, 0}, {0x12, 0xff, 0x80, 255}},
        {"rgb + tRNS black", {2, 1, 2, 8, {0, 0, 0, 0, 0, 1}, {}, {0, 0, 0}}, {0, 0, 0, 0}, {0, 0, 1, 255}},
        {"rgba keeps its alpha", {2, 1, 6, 8, {0, 0, 0, 255, 9, 8, 7, 100}}, {0, 0, 0, 255}, {9, 8, 7, 100}},
        {"grey stays grey", {2, 1, 0, 8, {0, 77}}, {77, 77, 77, 0}, {77, 77, 77, 255}},
        {"grey 2-bit expands", {2, 1, 0, 2, {0, 2}}, {170, 170, 170, 0}, {170, 170, 170, 255}},
        {"grey + tRNS", {2, 1, 0, 8, {0, 77}, {}, {77}}, {0, 0, 0, 255}, {77, 77, 77, 0}},
        {"grey + alpha", {2, 1, 4, 8, {0, 200, 60, 128}}, {0, 0, 0, 200}, {60, 60, 60, 128}},
        {"palette 1-bit", {2, 1, 3, 1, {0, 1}, {0, 0, 0, 80, 112, 160}}, {80, 112, 160, 0}, {80, 112, 160, 255}},
        {"palette + tRNS", {2, 1, 3, 8, {0, 1}, {0, 0, 0, 5, 6, 7}, {0}}, {0, 0, 0, 0}, {5, 6, 7, 255}},
        {"palette 4-bit", {2, 1, 3, 4, {1, 0}, {0, 0, 0, 5, 6, 7}}, {5, 6, 7, 255}, {5, 6, 7, 0}},
        {"interlaced rgba", {2, 1, 6, 8, {0, 0, 0, 0, 1, 2, 3, 4}, {}, {}, true}, {0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Bytes png = MakePng(c.spec);
        ASSERT_FALSE(png.empty()) << c.what;
        ImageRef img = LoadImage(Put(png));
        ASSERT_TRUE(img) << c.what;
        EXPECT_EQ(img->width, 2);
        EXPECT_EQ(img->height, 1);
        EXPECT_EQ(img->frames, 1);
        // Loading leaves the handle at the left edge; centring takes a separate MidHandle call.
        EXPECT_EQ(img->handle_x, 0.0f);
        EXPECT_EQ(At(*img, 0, 0, 0), c.black) << c.what;
        EXPECT_EQ(At(*img, 0, 1, 0), c.other) << c.what;
    }
}

TEST_F(ImageTest, MaskedPixelsTakeTheFlooredAverageOfTheirNonBlackNeighbours) {
    // 4 x 3 RGB:   A  0  B  0
    //              0  0  C  0
    //              0  0  0  0      (0 = black)
    const int A[3] = {10, 20, 31}, B[3] = {101, 0, 7}, C[3] = {0, 40, 200};
    std::vector<int> px(4 * 3 * 3, 0);
    // Samples lie row by row, three to a pixel: C at (2, 1) starts at (1 * 4 + 2) * 3 = 18.
    auto set = [&](int x, int y, const int* c) { for (int i = 0; i < 3; ++i) px[(y * 4 + x) * 3 + i] = c[i]; };
    set(0, 0, A);
    set(2, 0, B);
    set(2, 1, C);
    ImageRef img = LoadImage(Put(MakePng({4, 3, 2, 8, px})));
    ASSERT_TRUE(img);
    struct Case { int x, y; Rgba want; };
    // Diagonal neighbours count too, so (1, 0) averages A, B and C: blue is 238 / 3 = 79, rounded
    // down. (0, 2) must stay black although (0, 1) above it is filled from A, so averages have to
    // use the original pixels, not ones already filled.
    const Case cases[] = {
        {0, 0, {10, 20, 31, 255}},
        {1, 0, {(10 + 101 + 0) / 3, (20 + 0 + 40) / 3, (31 + 7 + 200) / 3, 0}},   // A, B, C
        {3, 0, {(101 + 0) / 2, (0 + 40) / 2, (7 + 200) / 2, 0}},                  // edge: B, C
        {1, 2, {0, 40, 200, 0}},                                                   // C only
        {0, 2, {0, 0, 0, 0}},                                                      // none
        {1, 1, {(10 + 101 + 0) / 3, (20 + 0 + 40) / 3, (31 + 7 + 200) / 3, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(At(*img, 0, c.x, c.y), c.want) << c.x << "," << c.y;

    // Flags passed explicitly replace the default, so without kImageMasked black stays black and
    // opaque.
    ImageRef plain = LoadImage(Put(MakePng({4, 3, 2, 8, px})), kImageFiltered);
    ASSERT_TRUE(plain);
    EXPECT_EQ(At(*plain, 0, 1, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_TRUE(plain->filtered);
    EXPECT_FALSE(LoadImage(Put(MakePng({4, 3, 2, 8, px})), kImageMasked)->filtered);
}

TEST_F(ImageTest, StripsCutCellsLeftToRightThenTopToBottom) {
    // 7 x 5 picture of 2 x 2 cells: 3 per row, 2 rows; the odd last column and row are ignored.
    // Every pixel's red value is its cell number + 1, green its position inside the cell.
    std::vector<int> px(7 * 5 * 3, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            // Pixel (3, 2) is in cell 1 * 3 + 1 = 4, so its red is 5 and its green 0 * 2 + 1 + 1 =
            // 2. Leftover pixels get red 100, which no frame may show.
            int cell = (x < 6 && y < 4) ? (y / 2) * 3 + x / 2 : 99;
            px[(y * 7 + x) * 3] = cell + 1;
            px[(y * 7 + x) * 3 + 1] = (y % 2) * 2 + x % 2 + 1;
        }
    std::string name = Put(MakePng({7, 5, 2, 8, px}));
    // Starting at cell 1, frame k shows cell k + 1, whose red value is k + 2.
    ImageRef img = LoadAnimImage(name, 2, 2, 1, 5);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->frames, 5);
    EXPECT_EQ(ImageWidth(*img), 2);
    EXPECT_EQ(ImageHeight(*img), 2);
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 4; ++i) {
            Rgba p = At(*img, k, i % 2, i / 2);
            EXPECT_EQ(p[0], k + 2) << "frame " << k;
            EXPECT_EQ(p[1], i + 1);
        }
    struct Bad { int w, h, first, count; };
    // The picture has cells 0 to 5, so first + count may not exceed 6: 0 + 7, 6 + 1 and 5 + 2 all
    // fail. The others ask for a cell larger than the picture, a zero width, a negative start or
    // no frames.
    for (Bad b : {Bad{2, 2, 0, 7}, Bad{2, 2, 6, 1}, Bad{2, 2, 5, 2}, Bad{8, 2, 0, 1}, Bad{2, 6, 0, 1},
                  Bad{0, 2, 0, 1}, Bad{2, 2, -1, 2}, Bad{2, 2, 0, 0}})
        EXPECT_FALSE(LoadAnimImage(name, b.w, b.h, b.first, b.count)) << b.w << " " << b.first << " " << b.count;
    // The last cell alone still fits, as 5 + 1 = 6.
    EXPECT_TRUE(LoadAnimImage(name, 2, 2, 5, 1));
    EXPECT_FALSE(LoadAnimImage("t\\missing.png", 2, 2, 0, 1));
    EXPECT_FALSE(LoadImage("t\\missing.png"));
}

TEST_F(ImageTest, MidHandleIsHalfTheFrameSize) {
    // Odd sizes show that the half is kept: 37 / 2 is 18.5, not 18.
    ImageRef img = LoadImage(Put(MakePng({37, 3, 2, 8, std::vector<int>(37 * 3 * 3, 50)})));
    ASSERT_TRUE(img);
    MidHandle(*img);
    EXPECT_EQ(img->handle_x, 18.5f);
    EXPECT_EQ(img->handle_y, 1.5f);
}

TEST(DecodePngTest, RejectsWhatIsNotACompletePng) {
    Bytes good = MakePng({3, 3, 2, 8, std::vector<int>(27, 200)});
    ASSERT_TRUE(DecodePng(good.data(), good.size()));
    EXPECT_FALSE(DecodePng(good.data(), 0));
    // Eight bytes are just the PNG signature, with no chunk after it.
    EXPECT_FALSE(DecodePng(good.data(), 8));
    for (size_t cut = 1; cut < good.size(); cut += 7)
        EXPECT_FALSE(DecodePng(good.data(), good.size() - cut)) << "cut " << cut;
    // Flips one bit in every fifth byte. The fixed signature and the CRC that closes each chunk
    // make such a change detectable wherever it lands, so the decoder has to check both.
    for (size_t at = 0; at < good.size(); at += 5) {
        Bytes bad = good;
        bad[at] ^= 0x10;
        EXPECT_FALSE(DecodePng(bad.data(), bad.size())) << "flip at " << at;
    }
    // A chunk claiming far more bytes than the file holds is refused before anything is allocated.
    Bytes huge = good;
    // The length is big-endian, so 0x31 followed by three zeros claims 822083584 bytes. Offset 33
    // is the first chunk boundary after the 8-byte signature and the 25-byte IHDR chunk (4 length,
    // 4 type, 13 data, 4 CRC), so the decoder reads this as a chunk header.
    const uint8_t text[] = {0x31, 0, 0, 0, 't', 'E', 'X', 't', 'C', 'o', 'm', 'm', 'e', 'n', 't', 0};
    huge.insert(huge.begin() + 33, text, text + sizeof text);
    EXPECT_FALSE(DecodePng(huge.data(), huge.size()));
}

}  // namespace
