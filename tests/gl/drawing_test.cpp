// The drawing layer, read back pixel by pixel from the real GL frame target.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/media/font.h"
#include "tests/gl/gl_fixture.h"

namespace {

using Rgba = std::array<int, 4>;

// A distinct opaque colour for every pixel, so a misplaced or mirrored texel shows.
Rgba Distinct(int, int x, int y) { return {40 + x * 20, 40 + y * 20, 200, 255}; }

}  // namespace

TEST_F(GlTest, PlotLightsTheOnePixelUnderAFloatPosition) {
    // A point lights the pixel whose square contains it, so coordinates round down: 10.7 gives
    // column 10 and 200.999 gives row 200. The fourth case pins the last pixel of the 800 x 600
    // frame, where rounding to nearest would fall off the screen.
    struct Case { float x, y; int px, py; } cases[] = {
        {10.7f, 20.2f, 10, 20}, {0, 0, 0, 0}, {5, 6, 5, 6}, {799.99f, 599.5f, 799, 599},
        {300.5f, 200.999f, 300, 200},
    };
    for (const Case& c : cases) {
        Cls();
        SetColor(10, 200, 30);
        Plot(c.x, c.y);
        Read();
        EXPECT_EQ(At(c.px, c.py), (Rgb{10, 200, 30})) << c.x << "," << c.y;
        // Exactly one lit pixel rules out a point that also spills into a neighbour at fractional
        // positions.
        EXPECT_EQ(LitCount(), 1) << c.x << "," << c.y;
    }
}

TEST_F(GlTest, PlotOffScreenDrawsNothing) {
    // These sit just past each edge. -0.5 matters most: a cast to int truncates it to column 0, so
    // only rounding down or a range test on the float keeps it off the screen. 800 and 600 are the
    // first column and row outside.
    for (auto [x, y] : {std::pair{-0.5f, 10.f}, {800.f, 10.f}, {10.f, 600.f}, {10.f, -3.f}}) Plot(x, y);
    Read();
    EXPECT_EQ(LitCount(), 0);
}

TEST_F(GlTest, ColourAndAlphaAreLimited) {
    SetColor(300, -5, 128);
    SetBlend(Blend::Alpha);
    // An alpha of 7 has to act as 1, which leaves the limited colour (255, 0, 128) undimmed over
    // black. The -1 further down has to act as 0 and so leave the pixel black.
    SetAlpha(7);
    Plot(1, 1);
    Read();
    EXPECT_EQ(At(1, 1), (Rgb{255, 0, 128}));
    SetAlpha(-1);
    Plot(2, 2);
    Read();
    EXPECT_FALSE(Lit(2, 2));
}

// Where pixel (u, v) of an image with handle (hx, hy) drawn at integer (x, y) lands, turned by a
// multiple of 90 degrees clockwise.
std::pair<int, int> Turned(int deg, int x, int y, float hx, float hy, int u, int v) {
    // Works on the pixel's centre, hence the 0.5, so the final floor never sits on a pixel border.
    // With y pointing down, a clockwise quarter turn takes (lx, ly) to (-ly, lx). Example: texel
    // (0, 0), handle (1, 2), drawn at (100, 50) and turned 90: the offset (-0.5, -1.5) becomes
    // (1.5, -0.5), which lands on pixel (101, 49).
    float lx = u + 0.5f - hx, ly = v + 0.5f - hy, sx = lx, sy = ly;
    if (deg == 90) { sx = -ly; sy = lx; }
    if (deg == 180) { sx = -lx; sy = -ly; }
    if (deg == 270) { sx = ly; sy = -lx; }
    return {(int)std::floor(x + sx), (int)std::floor(y + sy)};
}

TEST_F(GlTest, ImagesLandPixelExactWithHandleAndQuarterTurns) {
    Image img = MakeImage(5, 3, 1, Distinct);   // filtered: bilinear once turned
    img.handle_x = 1;
    img.handle_y = 2;
    for (int deg : {0, 90, 180, 270, -90, 360}) {
        Cls();
        SetRotation((float)deg);
        DrawImage(img, 100, 50);
        Read();
        // The remainder of a negative number is negative in C++, so 360 is added before the second
        // remainder: -90 becomes 270 and 360 becomes 0, the only forms Turned knows.
        int d = ((deg % 360) + 360) % 360;
        for (int v = 0; v < 3; v++)
            for (int u = 0; u < 5; u++) {
                auto [px, py] = Turned(d, 100, 50, 1, 2, u, v);
                Rgba c = Distinct(0, u, v);
                EXPECT_EQ(At(px, py), (Rgb{c[0], c[1], c[2]})) << deg << " texel " << u << "," << v;
            }
        // All 5 x 3 texels and nothing more: filtering must not leave a faint fringe around a
        // turned image.
        EXPECT_EQ(LitCount(), 15) << deg;
    }
}

TEST_F(GlTest, CentreHandleOfOddSizedSpriteRoundsLikeTheOverlapTest) {
    // A 5 x 5 sprite with its handle at 2.5: drawn at (40, 40) it covers 37..41.
    Image img = MakeImage(5, 5, 1, [](int, int, int) { return Rgba{255, 255, 255, 255}; });
    img.handle_x = img.handle_y = 2.5f;
    // The corner falls at 37.5, a tie between two pixels, and the tie goes to the lower one:
    // columns 37 to 41, not 38 to 42.
    DrawImage(img, 40, 40);
    DrawImage(img, 60.2f, 40.9f);   // fractional positions: the nearest pixel grid placement
    Read();
    EXPECT_TRUE(Lit(37, 37) && Lit(41, 41));
    EXPECT_FALSE(Lit(36, 36) || Lit(42, 42));
    EXPECT_TRUE(Lit(58, 38) && Lit(62, 42));   // corner at (57.7, 38.4)
    EXPECT_FALSE(Lit(57, 40) || Lit(63, 40) || Lit(60, 37) || Lit(60, 43));
    // Two sprites of 25 pixels each, so neither placement gains or loses a row or column.
    EXPECT_EQ(LitCount(), 50);
}

TEST_F(GlTest, FramesOfAStripDoNotBleedIntoEachOther) {
    const Rgba colours[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    Image strip = MakeImage(4, 4, 3, [&](int f, int, int) { return colours[f]; });
    SetScale(3, 3);   // magnified and filtered: the border must keep neighbours out
    DrawImage(strip, 200, 200, 1);
    SetScale(1, 1);
    DrawImage(strip, 10, 10, 2);
    // An out-of-range frame is ignored rather than wrapped or clamped. Wrapping 3 to frame 0 would
    // paint red over the blue square, and clamping -1 to frame 0 would do the same.
    DrawImage(strip, 10, 10, 3);   // no such frame
    DrawImage(strip, 10, 10, -1);
    Read();
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            Rgb c = At(x, y);
            // Red belongs to frame 0 alone, which is never asked for, so any red comes from a
            // neighbouring frame or a wrong frame number.
            ASSERT_EQ(c.r, 0) << x << "," << y;
            // Left of column 100 only the blue frame 2 is drawn, so green here would have leaked
            // from frame 1.
            if (x < 100) {
                ASSERT_EQ(c.g, 0) << x << "," << y;
            }
        }
    EXPECT_EQ(At(10, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(13, 13), (Rgb{0, 0, 255}));
    EXPECT_EQ(At(206, 206), (Rgb{0, 255, 0}));
}

TEST_F(GlTest, ScaleTwoMagnifiesAboutTheHandle) {
    Image img = MakeImage(3, 2, 1, Distinct);
    img.handle_x = 1;
    img.handle_y = 1;
    // Without filtering each texel becomes a flat 2 x 2 block, so its colour can be compared
    // exactly.
    img.filtered = false;
    SetScale(2, 2);
    DrawImage(img, 300, 300);
    Read();
    for (int v = 0; v < 2; v++)
        for (int u = 0; u < 3; u++)
            for (int k = 0; k < 4; k++) {
                // The handle is scaled along with the image: one texel is two pixels, so the
                // corner lies at 300 - 2 = 298. k walks the four pixels of a block, k % 2 giving
                // the column and k / 2 the row.
                int px = 298 + 2 * u + k % 2, py = 298 + 2 * v + k / 2;
                Rgba c = Distinct(0, u, v);
                EXPECT_EQ(At(px, py), (Rgb{c[0], c[1], c[2]})) << u << "," << v;
            }
    EXPECT_EQ(LitCount(), 24);
}

TEST_F(GlTest, FilteredScaledImageKeepsFlatAreasAndSmoothsEdges) {
    Image img = MakeImage(8, 8, 1, [](int, int x, int) {
        return x < 4 ? Rgba{200, 0, 0, 255} : Rgba{0, 0, 200, 255};
    });
    SetScale(4, 4);
    DrawImage(img, 100, 100);
    Read();
    // The image covers columns 100 to 131 with its colour edge at 116. Column 104 samples between
    // texels 0 and 1, both red, and column 127 between texels 6 and 7, both blue, so filtering
    // changes neither.
    EXPECT_EQ(At(104, 110), (Rgb{200, 0, 0}));
    EXPECT_EQ(At(127, 110), (Rgb{0, 0, 200}));
    // This pixel's centre is 16.5 / 4 = 4.125 texels in, between the centres of texel 3 (red, at
    // 3.5) and texel 4 (blue, at 4.5), so both contribute.
    Rgb mid = At(116, 110);   // on the colour edge: a mix of both
    EXPECT_GT(mid.r, 0);
    EXPECT_GT(mid.b, 0);
}

TEST_F(GlTest, MaskedDrawsHalfAlphaAndAboveOpaqueAlphaBlendsTheRest) {
    // 128 and 127 stand on either side of the masked mode's threshold; 255 and 0 are the ends of
    // the range.
    const int alphas[] = {255, 200, 128, 127, 60, 0};
    Image back = MakeImage(6, 1, 1, [](int, int, int) { return Rgba{0, 0, 200, 255}; });
    Image over = MakeImage(6, 1, 1, [&](int, int x, int) { return Rgba{250, 100, 0, alphas[x]}; });
    for (Blend mode : {Blend::Masked, Blend::Alpha}) {
        Cls();
        // The opaque background is laid down masked in both passes, so only the image on top
        // depends on the mode under test.
        SetBlend(Blend::Masked);
        DrawImage(back, 10, 10);
        SetBlend(mode);
        DrawImage(over, 10, 10);
        Read();
        for (int i = 0; i < 6; i++) {
            Rgb c = At(10 + i, 10);
            if (mode == Blend::Masked) {
                Rgb want = alphas[i] >= 128 ? Rgb{250, 100, 0} : Rgb{0, 0, 200};
                EXPECT_EQ(c, want) << "masked alpha " << alphas[i];
            } else {
                // Ordinary source-over blending: at alpha 60 the red is 250 * 60 / 255, about 59,
                // and the blue that shows through is 200 * 195 / 255, about 153. The tolerance
                // allows for rounding to whole colour levels.
                float a = alphas[i] / 255.0f;
                EXPECT_NEAR(c.r, 250 * a, 1.01) << alphas[i];
                EXPECT_NEAR(c.g, 100 * a, 1.01) << alphas[i];
                EXPECT_NEAR(c.b, 200 * (1 - a), 1.01) << alphas[i];
            }
        }
    }
}

TEST_F(GlTest, GlobalAlphaBlendsPointsOvalsAndText) {
    SetBlend(Blend::Alpha);
    SetColor(0, 0, 255);
    DrawOval(0, 0, 40, 40);
    SetColor(255, 0, 0);
    SetAlpha(0.25f);
    Plot(20, 20);
    DrawText("#", 10, 10);
    Read();
    Rgb p = At(20, 20);
    // A quarter of red over three quarters of the opaque blue oval: 255 * 0.25 = 63.75 and 255 *
    // 0.75 = 191.25.
    EXPECT_NEAR(p.r, 64, 1);
    EXPECT_NEAR(p.b, 191, 1);
}

TEST_F(GlTest, ColourMultipliesIntoImages) {
    Image img = MakeImage(1, 1, 1, [](int, int, int) { return Rgba{200, 100, 50, 255}; });
    SetColor(128, 255, 0);
    DrawImage(img, 5, 5);
    Read();
    Rgb c = At(5, 5);
    // Each channel is multiplied as a fraction of 255: 200 * 128 / 255 is about 100, green passes
    // unchanged at 255, and blue is removed by 0.
    EXPECT_NEAR(c.r, 100, 1);
    EXPECT_EQ(c.g, 100);
    EXPECT_EQ(c.b, 0);
}

TEST_F(GlTest, ViewportClipsEverythingInScreenCoordinates) {
    Image big = MakeImage(100, 100, 1, [](int, int, int) { return Rgba{255, 255, 255, 255}; });
    SetViewport(10, 20, 30, 40);
    DrawImage(big, 0, 0);
    Read();
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++)
            ASSERT_EQ(Lit(x, y), x >= 10 && x < 40 && y >= 20 && y < 60) << x << "," << y;

    Cls();   // clears the whole frame, not only the clip rectangle
    Read();
    EXPECT_EQ(LitCount(), 0);

    // The band covers rows 100 to 499. The oval below spans rows 490 to 509 and the text rows 95
    // to 110, so each straddles one edge and has to be cut, not dropped.
    SetViewport(0, 100, 800, 400);
    Plot(15, 150);          // inside: not shifted by the viewport origin
    Plot(15, 99);           // above the band
    DrawOval(300, 490, 20, 20);
    DrawText("X", 600, 95);
    Read();
    EXPECT_TRUE(Lit(15, 150));
    EXPECT_FALSE(Lit(15, 99));
    // The two counts prove that the cut shapes still drew their inner part; without them, drawing
    // nothing at all would satisfy the band check.
    int oval = 0, text = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++) {
            if (!Lit(x, y)) continue;
            EXPECT_TRUE(y >= 100 && y < 500) << x << "," << y;
            if (x >= 300 && x < 320) oval++;
            else if (x >= 600) text++;
        }
    EXPECT_GT(oval, 0);
    EXPECT_GT(text, 0);
}

TEST_F(GlTest, SmallOvalIsRoundAndInsideItsBox) {
    DrawOval(100, 100, 8, 8);
    Read();
    EXPECT_TRUE(Lit(103, 103) && Lit(104, 104) && Lit(100, 103) && Lit(107, 104) && Lit(103, 100));
    for (auto [x, y] : {std::pair{100, 100}, {107, 100}, {100, 107}, {107, 107}})
        EXPECT_FALSE(Lit(x, y)) << x << "," << y;
    int n = 0;
    for (int y = 96; y < 112; y++)
        for (int x = 96; x < 112; x++) {
            bool lit = Lit(x, y);
            n += lit;
            if (lit) {
                EXPECT_TRUE(x >= 100 && x < 108 && y >= 100 && y < 108) << x << "," << y;
                // The box covers 100 to 107 both ways, so 207 - x mirrors a column within it (100
                // and 107 change places). Swapping x and y mirrors about the diagonal, which works
                // because the box is square and starts at the same x and y.
                EXPECT_TRUE(Lit(207 - x, y) && Lit(x, 207 - y) && Lit(y, x)) << "asymmetric";
            }
        }
    // The scan reaches only a few pixels past the box; comparing with the count for the whole
    // frame shows nothing was lit farther away.
    EXPECT_EQ(LitCount(), n);
    EXPECT_NEAR(n, M_PI * 16, 8);
}

TEST_F(GlTest, LargeOvalCoversItsArea) {
    struct Case { float x, y, w, h; } cases[] = {{200.5f, 100.25f, 60, 30}, {400, 300, 3, 3}, {10, 10, 100, 1}};
    for (const Case& c : cases) {
        Cls();
        DrawOval(c.x, c.y, c.w, c.h);
        Read();
        int n = 0;
        for (int y = 0; y < 600; y++)
            for (int x = 0; x < 800; x++)
                if (Lit(x, y)) {
                    n++;
                    // A lit pixel's square must at least overlap the box. Whole-pixel containment
                    // would be too strict for boxes with fractional corners.
                    EXPECT_TRUE(x + 1 > c.x && x < c.x + c.w && y + 1 > c.y && y < c.y + c.h);
                }
        // The ellipse's area is pi * w * h / 4, about 1414 for 60 x 30. The error grows with the
        // outline, not the area, so the allowance is w + h, here 90.
        EXPECT_NEAR(n, M_PI * c.w * c.h / 4, c.w + c.h) << c.w << "x" << c.h;
    }
}

TEST_F(GlTest, TextGlyphPixelsLandAtExactPositions) {
    const std::string text = std::string("Hi!\x01g~\x80") + "\x7f";   // 0x01 and 0x80 have no glyph
    SetColor(0, 255, 128);
    DrawText(text, 50, 60);
    Read();
    int column = 0;
    // Unsigned, so that 0x80 is looked up as 128 and not as a negative number where plain char is
    // signed.
    for (unsigned char c : text) {
        // A code without a glyph takes no column: the g follows directly after the exclamation
        // mark. TextWidth has to agree, as checked at the end.
        if (!font::HasGlyph(c)) continue;
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 8; x++) {
                Rgb want = font::GlyphPixel(c, x, y) ? Rgb{0, 255, 128} : Rgb{0, 0, 0};
                ASSERT_EQ(At(50 + column * 8 + x, 60 + y), want) << c << " " << x << "," << y;
            }
        column++;
    }
    int lit = 0;
    for (int y = 60; y < 76; y++)
        for (int x = 50; x < 50 + 8 * column; x++) lit += Lit(x, y);
    EXPECT_EQ(lit, LitCount());   // nothing outside the glyph cells
    EXPECT_EQ(column * 8, TextWidth(text));
}

TEST_F(GlTest, TextOfOnlyUnknownCodesDrawsNothing) {
    DrawText("\x01\x02\x1f\x80\xff", 10, 10);
    DrawText("", 10, 10);
    Read();
    EXPECT_EQ(LitCount(), 0);
}

TEST_F(GlTest, DrawingStateSurvivesPresent) {
    SetBlend(Blend::Alpha);
    SetViewport(0, 0, 50, 50);
    SetColor(255, 255, 255);
    SetAlpha(0.5f);
    Present();
    // Clearing to black makes the blended result predictable: half of 255 is 127.5, hence 128 give
    // or take 1.
    Cls();
    Plot(10, 10);
    Plot(60, 10);   // still clipped
    Read();
    EXPECT_NEAR(At(10, 10).r, 128, 1);   // still blended
    EXPECT_FALSE(Lit(60, 10));
}

// Ovals are drawn from masks (small ones) or row spans (large ones): either way they cover exactly
// the pixels whose centres lie inside the ellipse, blended exactly as a plotted point of the same
// colour and alpha.
TEST_F(GlTest, OvalsCoverThePixelsWhoseCentresLieInside) {
    struct Case { float x, y, w, h; } cases[] = {
        {100, 100, 8, 8}, {120.5f, 100.25f, 8, 8}, {140.75f, 100.5f, 7.4f, 5}, {160, 100, 1, 1},
        {180.3f, 100.6f, 2.2f, 3.1f}, {200, 100, 30, 12}, {300.5f, 100, 61, 40}, {400, 100, 90, 70}};
    // (No pixel centre lies exactly on one of these ellipses: that is where rules may differ.)
    auto inside = [](const Case& c, int px, int py) {
        // Distances from the centre are measured in radii, so the ellipse becomes the unit circle.
        // For the 8 x 8 oval at (100, 100), pixel (100, 103) gives dx = -0.875 and dy = -0.125,
        // sum 0.78, inside; the corner pixel gives 1.53, outside.
        double rx = c.w * 0.5, ry = c.h * 0.5;
        double dx = (px + 0.5 - (c.x + rx)) / rx, dy = (py + 0.5 - (c.y + ry)) / ry;
        return dx * dx + dy * dy < 1;
    };
    for (Blend blend : {Blend::Masked, Blend::Alpha}) {
        Cls();
        SetBlend(blend);
        SetAlpha(blend == Blend::Alpha ? 0.6f : 1.0f);
        SetColor(200, 90, 30);
        for (const Case& c : cases) DrawOval(c.x, c.y, c.w, c.h);
        Plot(700, 500);   // the reference colour
        Read();
        const Rgb want = At(700, 500);
        // A black reference would equal the background, and ovals that were never drawn would then
        // pass.
        ASSERT_FALSE(want == (Rgb{0, 0, 0}));
        int wrong = 0;
        for (const Case& c : cases)
            for (int py = (int)c.y - 2; py < c.y + c.h + 2; py++)
                for (int px = (int)c.x - 2; px < c.x + c.w + 2; px++) {
                    Rgb expect = inside(c, px, py) ? want : Rgb{0, 0, 0};
                    // The count goes up only on a mismatch, because && stops early on a match. The
                    // first five are reported in detail and the rest only counted.
                    if (!(At(px, py) == expect) && wrong++ < 5)
                        ADD_FAILURE() << "oval " << c.w << "x" << c.h << " at (" << px << "," << py << "): "
                                      << At(px, py) << " not " << expect;
                }
        EXPECT_EQ(wrong, 0);
    }
}

// Points and quads lying wholly outside the clip rectangle are left out before they reach GL:
// those just inside each edge must still land.
TEST_F(GlTest, DrawingJustInsideEachClipEdgeLands) {
    Image dot = MakeImage(1, 1, 1, [](int, int, int) { return Rgba{255, 255, 255, 255}; });
    SetViewport(100, 200, 50, 40);   // pixels 100..149, 200..239
    // The values bracket each edge so that points and images disagree: 99.6 is column 99 for a
    // point, outside, but column 100 for an image, inside. At the far edge 149.6 is column 149 for
    // a point, inside, but 150 for an image, outside.
    const float xs[] = {99.4f, 99.6f, 100, 149.4f, 149.6f, 150}, ys[] = {199.4f, 199.6f, 200, 239.4f, 239.6f, 240};
    for (bool image : {false, true}) {
        Cls();
        // A point lands on the pixel under it, an unturned image's corner on the nearest one.
        auto pixel = [&](float v) { return (int)(image ? std::ceil(v - 0.5f) : std::floor(v)); };
        for (float x : xs) image ? DrawImage(dot, x, 220) : Plot(x, 220);
        for (float y : ys) image ? DrawImage(dot, 120, y) : Plot(120, y);
        Read();
        // Two positions may share a pixel, as 99.6 and 100 do for an image; the expectation
        // depends on the pixel alone, so they cannot contradict each other.
        for (float x : xs)
            EXPECT_EQ(Lit(pixel(x), 220), pixel(x) >= 100 && pixel(x) < 150) << (image ? "image" : "point") << " x " << x;
        for (float y : ys)
            EXPECT_EQ(Lit(120, pixel(y)), pixel(y) >= 200 && pixel(y) < 240) << (image ? "image" : "point") << " y " << y;
    }
    // With the clip rectangle back to the full frame, the same edge rule is checked at the corners
    // of the screen itself.
    SetViewport(0, 0, 800, 600);
    Cls();
    Plot(799.5f, 599.5f);
    Plot(0, 0);
    DrawImage(dot, 799, 0);
    Read();
    EXPECT_TRUE(Lit(799, 599) && Lit(0, 0) && Lit(799, 0));
}

// Runs of points are drawn cheaply: rows of consecutive pixels as strips, points that follow each
// other within a 3 x 3 box as one point. The frame must be the one the same points give each in a
// run of its own. Distinct colours and alphas, both blends, drawing beneath and points drawn over
// them after; more rows in a run and more runs in a frame than strips are kept for, short rows,
// boxes at the frame's edges, a pixel plotted twice in a row.
TEST_F(GlTest, RunsOfPointsDrawAsEachPointAloneWould) {
    struct Row { int x, y, length; } rows[] = {
        {100, 40, 40}, {300, 41, 15}, {400, 41, 16}, {760, 42, 40}, {0, 43, 800}, {-20, 44, 60}};
    struct Pair { int ax, ay, bx, by; } edges[] = {
        {799, 599, 797, 597}, {0, 0, 1, 2}, {799, 300, 799, 302}, {2, 599, 0, 598}, {798, 0, 799, 0}};
    bool alone = false, flip = false;
    auto plot = [&](float x, float y) {
        // A clip change ends the run; both clips are the whole frame.
        if (alone) flip ? SetViewport(-1, -1, 802, 602) : SetViewport(0, 0, 800, 600);
        flip = !flip;
        Plot(x, y);
    };
    auto scene = [&](bool each_alone, Blend blend) {
        alone = each_alone;
        Cls();
        SetViewport(0, 0, 800, 600);
        SetBlend(blend);
        SetColor(30, 60, 90);
        SetAlpha(1);
        DrawOval(90, 30, 700, 500);   // something beneath to blend with
        for (int run = 0; run < 12; ++run) {
            SetColor(90, 90, 90);
            SetAlpha(1);
            DrawOval(3.0f + run * 4, 300, 2, 2);   // ends the run of points
            const int dy = run * 24;
            for (int extra = 0; extra < 3; ++extra)
                for (const Row& row : rows) {
                    const int y = (row.y + dy + extra * 6) % 300;
                    SetColor(255, 255, 255);
                    SetAlpha(1);
                    plot((float)row.x + 5, (float)y);   // before the row: drawn over
                    for (int i = 0; i < row.length; ++i) {
                        SetColor((row.x + i) * 7 % 256, y % 256, (i * 37 + run) % 256);
                        SetAlpha(i % 5 == 3 ? 0.3f : i % 7 == 2 ? 0.7f : 1.0f);
                        plot((float)(row.x + i) + 0.25f, (float)y + 0.75f);
                    }
                    SetColor(250, 0, 250);
                    SetAlpha(1);
                    plot((float)row.x + 9, (float)y);   // after the row: drawn over it
                }
            // Pairs of every offset within the box, some apart, some on one pixel.
            for (int k = 0; k < 90; ++k) {
                const int ax = (k * 53 + run * 7) % 790, ay = 320 + (k * 31 + run * 11) % 270;
                const int bx = ax + (k % 5) - 2, by = ay + (k / 5 % 5) - 2 + (k % 11 == 0 ? 9 : 0);
                for (int p = 0; p < 2; ++p) {
                    SetColor(k * 3 % 256, p ? 250 : 20, run * 20);
                    SetAlpha(k % 4 == 1 ? 0.3f : k % 6 == 2 ? 0.6f : 1.0f);
                    plot(p ? (float)bx + 0.5f : (float)ax, p ? (float)by : (float)ay + 0.5f);
                }
            }
            for (const Pair& e : edges) {
                SetColor(200, 10 * run, 100);
                SetAlpha(run % 2 ? 0.6f : 1.0f);
                plot((float)e.ax, (float)e.ay);
                SetColor(10 * run, 200, 60);
                plot((float)e.bx, (float)e.by);
            }
        }
        SetViewport(0, 0, 800, 600);
        SetAlpha(1);
        Read();
        return pixels_;
    };
    for (Blend blend : {Blend::Masked, Blend::Alpha}) {
        const std::vector<uint8_t> together = scene(false, blend), apart = scene(true, blend);
        ASSERT_EQ(together.size(), apart.size());
        int wrong = 0;
        for (size_t i = 0; i < together.size(); i += 4)
            if (!std::equal(&together[i], &together[i] + 4, &apart[i]) && wrong++ < 5)
                ADD_FAILURE() << (blend == Blend::Masked ? "masked" : "alpha") << " pixel (" << i / 4 % 800 << ","
                              << i / 4 / 800 << ")";
        EXPECT_EQ(wrong, 0);
        EXPECT_NE(std::count(together.begin(), together.end(), 0), (long)together.size());
    }
}
