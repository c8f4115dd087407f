// What the window shows after Present is the frame as drawn, pixel for pixel and the right way
// up, whether the frame target reaches the window by a blit or by a textured quad.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/gl/gl_fixture.h"

namespace {

// Something of every kind: turned, scaled and plain images, text, ovals, points, blending, a clip.
void DrawScene() {
    // Red grows with x and green with y, so a mirrored or transposed picture shows up as wrong
    // pixels. The diagonal is partly transparent.
    Image img = MakeImage(10, 10, 1, [](int, int x, int y) {
        return std::array<int, 4>{x * 25, y * 25, 90, x == y ? 100 : 255};
    });
    DrawImage(img, 0, 0);
    // 790 + 10 = 800 and 590 + 10 = 600, so with the draw at 0, 0 two opposite corners of the
    // frame are covered.
    DrawImage(img, 790, 590);
    SetRotation(33);
    SetScale(2.5f, 1.5f);
    DrawImage(img, 200.4f, 150.6f);
    SetRotation(0);
    SetScale(1, 1);
    DrawText("ZiNgOrbals", 340, 292);
    SetBlend(Blend::Alpha);
    SetAlpha(0.6f);
    SetColor(0, 255, 0);
    // The last point is at x = 599 * 1.3 = 778.7, still inside the frame.
    for (int i = 0; i < 600; i++) Plot(i * 1.3f, (float)i);
    // The oval spans 90 to 190 across and 380 to 480 down, so this clip cuts it at the left, top
    // and bottom.
    SetViewport(100, 400, 200, 50);
    SetColor(255, 0, 255);
    DrawOval(90, 380, 100, 100);
    SetViewport(0, 0, 800, 600);
    SetAlpha(1);
    SetColor(255, 255, 255);
    SetBlend(Blend::Masked);
}

class PresentTest : public GlTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The parameter true is the case named Blit and false the one named Quad, so the target is
        // forced for Quad. The clear is repeated because the one in GlTest::SetUp came before this
        // switch.
        ForceFrameTarget(!GetParam());
        Cls();
    }
    void TearDown() override {
        // The base class reads the frame once more, so the forced target is given up only after
        // that.
        GlTest::TearDown();
        ForceFrameTarget(false);
    }
};

}  // namespace

TEST_P(PresentTest, WindowShowsTheFrameOneToOne) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "screenshots need X11";
    if (std::system("command -v import >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ImageMagick import";
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int dw = 0, dh = 0, wx = 0, wy = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    // The comparison below pairs window and frame pixels one to one, which holds only at this
    // size.
    if (dw != 800 || dh != 600) GTEST_SKIP() << "scaled drawable " << dw << "x" << dh;
    SDL_GetWindowPosition(window, &wx, &wy);

    DrawScene();
    // Read before Present, so that pixels_ holds the frame as drawn and not what presenting leaves
    // behind.
    Read();
    Present();

    // The process id keeps test processes running side by side from sharing a file.
    std::string path = "/tmp/zing_present_" + std::to_string(getpid()) + ".rgb";
    // Grabs the screen at the window's position, so anything lying over the window would be in the
    // shot. The raw rgb format has no header: three bytes a pixel, 1440000 in all.
    std::string cmd = "import -silent -window root -crop 800x600+" + std::to_string(wx) + "+" +
                      std::to_string(wy) + " -depth 8 rgb:" + path;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> shot((std::istreambuf_iterator<char>(in)), {});
    std::remove(path.c_str());
    ASSERT_EQ(shot.size(), 800u * 600 * 3);
    int wrong = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            const uint8_t* s = &shot[((size_t)y * 800 + x) * 3];
            Rgb want = At(x, y);
            // The count goes up for each wrong pixel, but only the first five are printed.
            if (!(Rgb{s[0], s[1], s[2]} == want) && wrong++ < 5)
                ADD_FAILURE() << "(" << x << "," << y << ") shows " << Rgb{s[0], s[1], s[2]} << " not " << want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Targets, PresentTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Blit" : "Quad"; });
