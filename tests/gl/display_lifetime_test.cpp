// What the display makes lives as long as it should: textures go with their images and with the
// display; a closed display opens again and draws as before; full screen toggles keep the context.
#include <SDL.h>

#include <fstream>
#include <string>

#include "tests/gl/gl_fixture.h"

namespace {

long RssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// Three frames of different sizes of picture inside 9 x 7 cells.
Image Strip() {
    return MakeImage(9, 7, 3, [](int f, int x, int y) {
        bool on = x >= f && x < 9 - f && y >= f && y < 7 - f;
        return std::array<int, 4>{on ? 40 + 90 * f : 0, on ? 200 : 0, 30 * x, on ? 255 : 0};
    });
}

void DrawStrip(const Image& img) {
    for (int f = 0; f < 3; f++) DrawImage(img, 100.0f + 20 * f, 100);
    DrawText("toggle", 300, 300);
    Plot(10, 10);
}

class DisplayLifetime : public GlTest {};

}  // namespace

TEST_F(DisplayLifetime, TexturesGoWithTheirImages) {
    const size_t before = CachedImageTextures();
    {
        Image a = Strip();
        DrawImage(a, 10, 10);
        DrawImage(a, 30, 10, 2);
        EXPECT_EQ(CachedImageTextures(), before + 1);   // one texture for all its frames
        Image b = a;                                      // a copy is another image
        DrawImage(b, 50, 10);
        EXPECT_EQ(CachedImageTextures(), before + 2);
        b = Strip();                                      // new pixels: the old texture goes
        EXPECT_EQ(CachedImageTextures(), before + 1);
        DrawImage(b, 70, 10, 1);
        EXPECT_EQ(CachedImageTextures(), before + 2);
    }
    EXPECT_EQ(CachedImageTextures(), before);
    Read();   // the drawing queued with the freed textures went to GL first
    EXPECT_EQ(At(12, 12), (Rgb{40, 200, 60}));
    EXPECT_EQ(At(75, 15), (Rgb{130, 200, 150}));
}

TEST_F(DisplayLifetime, ClosedDisplayOpensAgainAndDrawsTheSame) {
    const Image img = Strip();
    DrawStrip(img);
    Read();
    const std::vector<uint8_t> first = pixels_;
    ASSERT_GE(CachedImageTextures(), 1u);

    CloseDisplay();
    EXPECT_EQ(CachedImageTextures(), 0u);
    ASSERT_TRUE(OpenDisplay(false));
    SetFramePacing(false);
    Cls();
    DrawStrip(img);   // the same image: a fresh texture and fresh trims
    Read();
    EXPECT_TRUE(pixels_ == first);
    EXPECT_EQ(glGetError(), (GLenum)GL_NO_ERROR);
}

TEST_F(DisplayLifetime, HundredFullScreenTogglesKeepContextAndPicture) {
    const Image img = Strip();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    DrawStrip(img);
    Read();
    const std::vector<uint8_t> first = pixels_;
    Present();
    // Warm: the first toggles allocate the scaled path's buffers once.
    for (int i = 0; i < 4; i++) {
        ToggleFullscreen();
        Present();
    }
    const long rss0 = RssKb();
    for (int i = 0; i < 100; i++) {
        ToggleFullscreen();
        Cls();
        DrawStrip(img);
        Present();
        ASSERT_EQ(glGetError(), (GLenum)GL_NO_ERROR) << "toggle " << i;
        ASSERT_EQ(SDL_GL_GetCurrentContext(), context) << "toggle " << i;
    }
    const long grown = RssKb() - rss0;
    EXPECT_LT(grown, 8 * 1024) << "kB grown over 100 toggles";
    EXPECT_FALSE(DisplayFullscreen());   // an even number of toggles
    Cls();
    DrawStrip(img);
    Read();
    EXPECT_TRUE(pixels_ == first);
}
