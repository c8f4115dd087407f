// Whole intro frames on the real GL back end, read back and checked pixel by pixel against the
// intro's own figures: the raster bars, every visible grid point and the solid inner pixels of
// the scroller's glyphs. With ZING_INTRO_FRAMES=<dir> the checked frames are also saved as PNGs.
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "frame/program.h"
#include "frame/state.h"
#include "tests/gl/gl_fixture.h"

namespace {

void SavePng(const std::string& path, const std::vector<uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 800;
    image.height = 600;
    image.format = PNG_FORMAT_RGBA;
    png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 800 * 4, nullptr);
}

// A rectangle of screen pixels that something drawn after the grid may cover.
struct Box {
    int x0, y0, x1, y1;   // inclusive
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class IntroGlTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ResetState();
        ASSERT_TRUE(StartUpAnswered(Answer::No));
        PauseMusic(state().intro_music);   // not listened to here
        SetFramePacing(false);
        ASSERT_TRUE(state().chars_img) << "the font strip is not embedded";
        ASSERT_TRUE(state().logo_img) << "the logo is not embedded";
        if (const char* dir = std::getenv("ZING_INTRO_FRAMES")) save_dir_ = dir;
    }

    void RunTo(int frame) {
        while (state().intro_frame < frame) ASSERT_TRUE(IntroFrame());
        Read();
        if (!save_dir_.empty()) SavePng(save_dir_ + "/intro_" + std::to_string(frame) + ".png", pixels_);
    }

    // What the logo, cube and letters of this frame may cover (a pixel of margin all round).
    std::vector<Box> Covers() const {
        const ProgramState& s = state();
        std::vector<Box> boxes;
        const Image& logo = *s.logo_img;
        const int lx = (int)std::floor((400 - logo.width / 2) + Cos(s.intro_frame * 5) * 40);
        boxes.push_back({lx - 1, 9, lx + logo.width + 1, 10 + logo.height + 1});
        for (const auto& p : s.cube_scr) boxes.push_back({p[0] - 1, p[1] - 1, p[0] + 9, p[1] + 9});
        if (s.scroll_list)
            s.scroll_list->walk([&](scroll& l) {
                const int size = (int)std::ceil(16 * l.scale);
                boxes.push_back({(int)std::floor(l.x) - 1, (int)std::floor(l.y) - 1,
                                 (int)std::floor(l.x) + size + 1, (int)std::floor(l.y) + size + 1});
            });
        return boxes;
    }

    static bool Covered(const std::vector<Box>& boxes, int x, int y) {
        for (const Box& b : boxes)
            if (b.Holds(x, y)) return true;
        return false;
    }

    void CheckRasters() {
        const int n = state().intro_frame;
        for (auto [row, c] : {std::pair{100, 2 * n - 1}, std::pair{500, 2 * n}}) {
            const Rgb want_rg{std::min(255, (int)(255 * Cos(c + row) + 255)),
                              std::min(255, (int)(255 * Sin(c + row) + 255)), 0};
            for (int i = 0; i < 800; ++i) {
                const Rgb want{want_rg.r, want_rg.g, std::min(255, (int)(255 * Sin(c + i) + 255))};
                if (At(i, row) != want) {
                    ADD_FAILURE() << "raster row " << row << " column " << i << ": " << At(i, row) << " want " << want;
                    return;
                }
            }
        }
    }

    // Every grid point in the band that nothing later covers, bright and dim.
    int CheckGrid() {
        const int p = 4 * state().intro_frame;
        const std::vector<Box> boxes = Covers();
        int checked = 0;
        for (int r = 0; r <= 45; ++r)
            for (int c = 0; c <= 300; ++c) {
                const double A = Sin(p + 5 * c), B = Sin(p + 5 * r), C = Cos(p + 2.5 * r + 2.5 * c);
                struct Point { float x, y; Rgb rgb; } pts[2] = {
                    {(float)(16 * c - 30 + 20 * B), (float)(16 * r + 20 * A),
                     {(int)(127 * C + 127), (int)(127 * B + 127), (int)(127 * A + 127)}},
                    {(float)(16 * c - 28 + 20 * B), (float)(16 * r + 2 + 20 * A),
                     {(int)(64 * C + 64), (int)(64 * B + 64), (int)(64 * A + 64)}},
                };
                for (const Point& pt : pts) {
                    const int x = (int)std::floor(pt.x), y = (int)std::floor(pt.y);
                    if (x < 0 || x >= 800 || y < 101 || y >= 500 || Covered(boxes, x, y)) continue;
                    if (At(x, y) != pt.rgb) {
                        ADD_FAILURE() << "grid row " << r << " column " << c << " at " << x << "," << y << ": "
                                      << At(x, y) << " want " << pt.rgb;
                        return checked;
                    }
                    ++checked;
                }
            }
        return checked;
    }

    // The glyph pixels whose four bilinear samples are the same opaque colour come out exactly
    // that colour, whatever the letter's scale.
    int CheckGlyphs() {
        const ProgramState& s = state();
        const Image& font = *s.chars_img;
        std::vector<Box> cube;
        for (const auto& p : s.cube_scr) cube.push_back({p[0] - 1, p[1] - 1, p[0] + 9, p[1] + 9});
        int checked = 0;
        s.scroll_list->walk([&](scroll& l) {
            if (l.x < 0 || l.x + 16 * l.scale >= 800) return;
            for (int y = (int)l.y; y <= (int)(l.y + 16 * l.scale); ++y)
                for (int x = (int)l.x; x <= (int)(l.x + 16 * l.scale); ++x) {
                    const float u = (x + 0.5f - l.x) / l.scale - 0.5f, v = (y + 0.5f - l.y) / l.scale - 0.5f;
                    // A little slack for the rasteriser's sub-texel precision.
                    const int u0 = (int)std::floor(u - 0.02f), u1 = (int)std::floor(u + 0.02f) + 1;
                    const int v0 = (int)std::floor(v - 0.02f), v1 = (int)std::floor(v + 0.02f) + 1;
                    if (u0 < 0 || v0 < 0 || u1 >= 16 || v1 >= 16 || Covered(cube, x, y)) continue;
                    const uint8_t* t = font.Pixel(l.id, u0, v0);
                    bool solid = t[3] == 255;
                    for (int tv = v0; tv <= v1 && solid; ++tv)
                        for (int tu = u0; tu <= u1 && solid; ++tu) {
                            const uint8_t* o = font.Pixel(l.id, tu, tv);
                            solid = o[0] == t[0] && o[1] == t[1] && o[2] == t[2] && o[3] == 255;
                        }
                    if (!solid) continue;
                    const Rgb want{t[0], t[1], t[2]};
                    if (At(x, y) != want) {
                        ADD_FAILURE() << "glyph " << l.id << " at " << x << "," << y << ": " << At(x, y) << " want " << want;
                        return;
                    }
                    ++checked;
                }
        });
        return checked;
    }

    std::string save_dir_;
};

TEST_F(IntroGlTest, FramesMatchTheirFiguresPixelForPixel) {
    // Frame 1; one with letters on screen; one during the first hold; one after it.
    for (int frame : {1, 300, 520, 800}) {
        SCOPED_TRACE(testing::Message() << "intro frame " << frame);
        RunTo(frame);
        CheckRasters();
        EXPECT_GT(CheckGrid(), 2000);
        if (frame > 1) {
            EXPECT_GT(CheckGlyphs(), 0);
        }
        if (frame == 520) {
            EXPECT_EQ(state().scroll_pause, 1);
        }
    }
}

TEST_F(IntroGlTest, FirstFrameFigures) {
    RunTo(1);
    EXPECT_EQ(At(146, 176), (Rgb{201, 229, 229}));   // grid row 10 column 10, bright
    EXPECT_EQ(At(148, 178), (Rgb{101, 115, 115}));   // and its dim twin
    // No letter yet, and the stars keep above row 100: nothing below the lower bar.
    for (int y = 501; y < 600; ++y)
        for (int x = 0; x < 800; ++x) ASSERT_FALSE(Lit(x, y)) << x << "," << y;
}

}  // namespace
