/*
 * Gives GL tests one shared window and a known drawing state, then reads drawn pixels back for
 * checking. A test draws, calls Read, and only then uses At, Lit or LitCount, which look at the
 * last copy and not at the screen. Drawing state outlives a test, so SetUp sets it again each
 * time. MakeImage builds small pictures from a function of frame, x and y.
 */
#pragma once
// Opens the real SDL2/GL display once per process and reads the frame target back.
#include <SDL_opengl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/platform.h"
#include "platform/gl/gl_display.h"

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so the open is tried once per process; if it fails, later tests stop at the
        // assertion too.
        static bool open = OpenDisplay(false);
        ASSERT_TRUE(open) << "needs a display (run under scripts/with-display)";
        SetFramePacing(false);
        SetViewport(0, 0, 800, 600);
        SetColor(255, 255, 255);
        SetAlpha(1);
        SetBlend(Blend::Masked);
        SetRotation(0);
        SetScale(1, 1);
        Cls();
    }
    void TearDown() override {
        ReadFramePixels(pixels_);   // flushes whatever is still queued
        EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
    }
    void Read() { ReadFramePixels(pixels_); }
    Rgb At(int x, int y) const {
        // Needs an earlier read, x in 0..799 and y in 0..599. Pixel (2, 1) starts at byte (800 +
        // 2) * 4 = 3208.
        const uint8_t* p = &pixels_[((size_t)y * 800 + x) * 4];
        return {p[0], p[1], p[2]};
    }
    bool Lit(int x, int y) const { return !(At(x, y) == Rgb{0, 0, 0}); }
    int LitCount() const {
        int n = 0;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++) n += Lit(x, y);
        return n;
    }
    std::vector<uint8_t> pixels_;
};

// An image of one or more frames, filled pixel by pixel.
template <class F>
Image MakeImage(int w, int h, int frames, F rgba_of) {
    Image img;
    img.width = w;
    img.height = h;
    img.frames = frames;
    img.rgba.resize((size_t)w * h * frames * 4);
    for (int f = 0; f < frames; f++)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Frames lie one after another: with 10x10 frames, pixel (3, 2) of frame 1 starts
                // at ((10 + 2) * 10 + 3) * 4 = 492.
                uint8_t* p = &img.rgba[((size_t)(f * h + y) * w + x) * 4];
                auto c = rgba_of(f, x, y);
                for (int i = 0; i < 4; i++) p[i] = (uint8_t)c[i];
            }
    return img;
}
