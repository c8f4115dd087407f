// Images are drawn only over the part of each frame holding pixels with alpha > 0 (plus a margin
// for filtering): the picture must be the one the whole frames give, exactly, turned, scaled and
// filtered too (their pixels are decided by the frame's placement, not by the part drawn).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "tests/gl/gl_fixture.h"

namespace {

// A strip of three frames: a small soft dot far from the edges, a bar touching the right and
// bottom edges, and a frame with nothing in it.
Image MakeStrip() {
    Image img = MakeImage(38, 32, 3, [](int f, int x, int y) {
        int a = 0;
        if (f == 0 && x >= 16 && x < 21 && y >= 13 && y < 18) a = (x == 16 || y == 17) ? 90 : 255;
        if (f == 1 && (x >= 30 || y >= 29)) a = (x + y) % 3 ? 255 : 40;
        return std::array<int, 4>{200 - x * 3, 60 + y * 5, (x * y) % 256, a};
    });
    MidHandle(img);
    return img;
}

struct Case {
    const char* name;
    Blend blend;
    float alpha;
    bool filtered;
};

void DrawMany(const Image& strip, const Case& c) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-20.0f, 820.0f), turn(0.0f, 360.0f), size(0.5f, 3.0f);
    SetBlend(c.blend);
    SetAlpha(c.alpha);
    for (int i = 0; i < 300; i++) {
        const int kind = i % 4;   // plain, turned, scaled, both; quarter turns among the turned
        SetRotation(kind & 1 ? (i % 8 == 1 ? 90.0f * (i / 8 % 4) : turn(rng)) : 0.0f);
        const float s = kind & 2 ? size(rng) : 1.0f;
        SetScale(s, i % 3 ? s : -s);
        SetColor(255, 128 + i % 128, 255 - i % 100);
        DrawImage(strip, pos(rng), pos(rng) * 0.75f, i % 3);
    }
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetBlend(Blend::Masked);
}

class TrimTest : public GlTest, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override {
        UseImageTrimming(true);
        GlTest::TearDown();
    }
};

}  // namespace

TEST_P(TrimTest, TrimmedSpritesDrawTheSamePixelsAsWholeFrames) {
    const Case& c = GetParam();
    Image strip = MakeStrip();
    strip.filtered = c.filtered;
    std::vector<uint8_t> whole, trimmed;
    // A patterned background, so that blending over something shows any difference.
    auto background = [] {
        Cls();
        for (int y = 0; y < 600; y += 3)
            for (int x = (y / 3) % 2; x < 800; x += 2) {
                SetColor(x % 256, y % 256, 128);
                Plot((float)x, (float)y);
            }
        SetColor(255, 255, 255);
    };
    UseImageTrimming(false);
    background();
    DrawMany(strip, c);
    ReadFramePixels(whole);
    UseImageTrimming(true);
    background();
    DrawMany(strip, c);
    ReadFramePixels(trimmed);

    int differ = 0, far = 0, changed = 0;
    for (size_t i = 0; i < whole.size(); i += 4) {
        int most = 0;
        for (int k = 0; k < 3; k++) most = std::max(most, std::abs(whole[i + k] - trimmed[i + k]));
        differ += most > 0;
        if (most > 0 && far++ < 5)
            ADD_FAILURE() << "pixel (" << i / 4 % 800 << "," << i / 4 / 800 << "): whole (" << (int)whole[i] << ","
                          << (int)whole[i + 1] << "," << (int)whole[i + 2] << ") trimmed (" << (int)trimmed[i] << ","
                          << (int)trimmed[i + 1] << "," << (int)trimmed[i + 2] << ")";
        changed += whole[i + 2] != 128 && whole[i + 2] != 0;
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(changed, 1000);   // the sprites did draw
}

INSTANTIATE_TEST_SUITE_P(Modes, TrimTest,
                         ::testing::Values(Case{"MaskedFiltered", Blend::Masked, 1.0f, true},
                                           Case{"MaskedNearest", Blend::Masked, 1.0f, false},
                                           Case{"AlphaFiltered", Blend::Alpha, 0.7f, true},
                                           Case{"AlphaNearest", Blend::Alpha, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });
