// The video's conversion: planes in I420 order, rows top first, each colour difference from the
// 2 x 2 pixels it covers; the BT.601 studio-range levels of known colours.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "encoders/i420.h"

namespace {

struct Colour {
    const char* name;
    std::array<uint8_t, 3> rgb;
    std::array<int, 3> yuv;   // BT.601 studio range, rounded
};

constexpr Colour kColours[] = {
    {"black", {0, 0, 0}, {16, 128, 128}},     {"white", {255, 255, 255}, {235, 128, 128}},
    {"red", {255, 0, 0}, {82, 90, 240}},      {"green", {0, 255, 0}, {145, 54, 34}},
    {"blue", {0, 0, 255}, {41, 240, 110}},    {"grey", {128, 128, 128}, {126, 128, 128}},
};

std::vector<uint8_t> Flat(int w, int h, std::array<uint8_t, 3> rgb) {
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = rgb[0];
        rgba[i + 1] = rgb[1];
        rgba[i + 2] = rgb[2];
        rgba[i + 3] = 255;
    }
    return rgba;
}

TEST(I420, KnownColoursGiveTheirStudioRangeLevels) {
    for (const Colour& c : kColours) {
        std::vector<uint8_t> out(I420Bytes(4, 2));
        RgbaToI420(Flat(4, 2, c.rgb).data(), 4, 2, out.data());
        for (int i = 0; i < 8; i++) EXPECT_NEAR(out[i], c.yuv[0], 1) << c.name << " luma " << i;
        for (int i = 8; i < 10; i++) EXPECT_NEAR(out[i], c.yuv[1], 1) << c.name << " blue difference";
        for (int i = 10; i < 12; i++) EXPECT_NEAR(out[i], c.yuv[2], 1) << c.name << " red difference";
    }
}

// 4 x 4: the top-left 2 x 2 block red, the bottom-right white, the rest black. The luma plane keeps
// the picture's layout, the chroma planes one sample per block in the same order, and a block
// mixing two colours gets their average.
TEST(I420, PlanesKeepThePictureLayoutAndAverageEachBlock) {
    std::vector<uint8_t> rgba = Flat(4, 4, {0, 0, 0});
    auto set = [&](int x, int y, std::array<uint8_t, 3> rgb) {
        for (int k = 0; k < 3; k++) rgba[(y * 4 + x) * 4 + k] = rgb[k];
    };
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 2; x++) set(x, y, {255, 0, 0});
    for (int y = 2; y < 4; y++)
        for (int x = 2; x < 4; x++) set(x, y, {255, 255, 255});
    set(2, 0, {0, 0, 255});   // one blue pixel in the top-right block: a quarter of its colour
    std::vector<uint8_t> out(I420Bytes(4, 4));
    RgbaToI420(rgba.data(), 4, 4, out.data());
    const std::vector<int> luma = {82, 82, 41, 16, 82, 82, 16, 16, 16, 16, 235, 235, 16, 16, 235, 235};
    for (int i = 0; i < 16; i++) EXPECT_NEAR(out[i], luma[i], 1) << "luma " << i % 4 << "," << i / 4;
    const uint8_t* u = &out[16];
    const uint8_t* v = &out[20];
    EXPECT_NEAR(u[0], 90, 1);    // red
    EXPECT_NEAR(v[0], 240, 1);
    EXPECT_NEAR(u[1], 156, 1);   // a quarter blue: 128 + 112 / 4
    EXPECT_NEAR(v[1], 123, 1);   // 128 - 18.214 / 4
    for (int i : {2, 3}) {       // black, white
        EXPECT_NEAR(u[i], 128, 1) << i;
        EXPECT_NEAR(v[i], 128, 1) << i;
    }
}

}  // namespace
