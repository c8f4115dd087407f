#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "platform/image.h"

namespace {

// An image of w x h x frames whose opaque pixels are those for which opaque(frame, x, y) holds.
template <class F>
Image Make(int w, int h, int frames, F opaque) {
    Image img;
    img.width = w;
    img.height = h;
    img.frames = frames;
    img.rgba.assign((size_t)w * h * frames * 4, 0);
    for (int f = 0; f < frames; ++f)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &img.rgba[((size_t)(f * h + y) * w + x) * 4];
                p[0] = 255;
                p[3] = opaque(f, x, y) ? 128 : 127;   // the threshold sits between them
            }
    return img;
}

Image Bullet() {
    Image img = Make(38, 32, 1, [](int, int x, int y) { return x >= 33 && x <= 37 && y >= 13 && y <= 17; });
    MidHandle(img);
    return img;
}

const Image kProbe = Make(1, 1, 1, [](int, int, int) { return true; });   // covers exactly (x, y)

// Screen pixels near (cx, cy) where `p` collides with a one-pixel probe.
std::set<std::pair<int, int>> Hits(const Placed& p, int cx, int cy, int r = 40) {
    std::set<std::pair<int, int>> hits;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            if (ImagesOverlap(p, Placed{&kProbe, x, y})) hits.insert({x, y});
    return hits;
}

std::set<std::pair<int, int>> Box(int x0, int x1, int y0, int y1) {
    std::set<std::pair<int, int>> box;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) box.insert({x, y});
    return box;
}

TEST(OverlapTest, BulletHitsOnlyThroughItsDotWhereverItIsTurned) {
    Image bullet = Bullet();
    ASSERT_EQ(bullet.handle_x, 19.0f);
    struct Case { float rotation; int x0, x1, y0, y1; };   // dot box relative to the position
    const Case cases[] = {
        {0, 14, 18, -3, 1},      // centre (+16, -1)
        {90, -2, 2, 14, 18},     // clockwise quarter turn: the dot swings below the position
        {180, -19, -15, -2, 2},
        {-90, -3, 1, -19, -15},
        {450, -2, 2, 14, 18},
    };
    for (const Case& c : cases) {
        Placed p{&bullet, 300, 200, 0, c.rotation};
        EXPECT_EQ(Hits(p, 300, 200), Box(300 + c.x0, 300 + c.x1, 200 + c.y0, 200 + c.y1)) << c.rotation;
    }
    // 45 degrees: the dot lies along (cos 45, sin 45) about 16 pixels out.
    auto hits = Hits(Placed{&bullet, 300, 200, 0, 45}, 300, 200);
    ASSERT_FALSE(hits.empty());
    double sx = 0, sy = 0;
    for (auto [x, y] : hits) sx += x + 0.5, sy += y + 0.5;
    // Dot centre (35.5, 15.5) is (16.5, -0.5) from the handle; turned 45 degrees clockwise.
    EXPECT_NEAR(sx / hits.size() - 300, 17 / std::sqrt(2.0), 0.8);
    EXPECT_NEAR(sy / hits.size() - 200, 16 / std::sqrt(2.0), 0.8);
}

TEST(OverlapTest, AKnownOpaqueBoxSamplesOnlyItAndHitsTheSame) {
    // The dot's box (columns 33..37, rows 13..17): the same hits at every turn, scaled too; a box
    // that leaves the dot out is honoured, so nothing hits.
    Image bullet = Bullet();
    for (float rotation : {0.0f, 30.0f, 90.0f, 137.5f, -45.0f})
        for (float scale : {1.0f, 2.5f}) {
            Placed whole{&bullet, 300, 200, 0, rotation, scale, scale};
            Placed boxed = whole;
            boxed.opaque_x0 = 33, boxed.opaque_x1 = 37, boxed.opaque_y0 = 13, boxed.opaque_y1 = 17;
            EXPECT_EQ(Hits(boxed, 300, 200, 60), Hits(whole, 300, 200, 60)) << rotation << " " << scale;
            Placed wrong = whole;
            wrong.opaque_x0 = 0, wrong.opaque_x1 = 32, wrong.opaque_y0 = 0, wrong.opaque_y1 = 31;
            EXPECT_TRUE(Hits(wrong, 300, 200, 60).empty()) << rotation << " " << scale;
        }
}

TEST(OverlapTest, TransparentCornersDoNotCollide) {
    // Discs of radius 8 in 20 x 20 frames: the frames overlap diagonally long before the discs do.
    Image disc = Make(20, 20, 1, [](int, int x, int y) { return (x - 9.5) * (x - 9.5) + (y - 9.5) * (y - 9.5) <= 64; });
    MidHandle(disc);
    struct Case { int d; bool hit; };
    for (Case c : {Case{18, false}, Case{14, false}, Case{12, false}, Case{11, true}, Case{0, true}})
        EXPECT_EQ(ImagesOverlap(Placed{&disc, 100, 100}, Placed{&disc, 100 + c.d, 100 + c.d}), c.hit) << c.d;
    // Straight across the frames touch exactly when the discs do.
    // Straight across, the frames overlap by 4 pixels at 16 apart, yet the discs do not touch.
    EXPECT_TRUE(ImagesOverlap(Placed{&disc, 100, 100}, Placed{&disc, 115, 100}));
    EXPECT_FALSE(ImagesOverlap(Placed{&disc, 100, 100}, Placed{&disc, 116, 100}));
}

TEST(OverlapTest, FrameSelectsTheCellOfAStrip) {
    // Frame 0 opaque on its left half, frame 1 on its right half.
    Image strip = Make(8, 4, 2, [](int f, int x, int) { return f == 0 ? x < 4 : x >= 4; });
    EXPECT_EQ(Hits(Placed{&strip, 50, 50, 0}, 50, 50, 10), Box(50, 53, 50, 53));
    EXPECT_EQ(Hits(Placed{&strip, 50, 50, 1}, 50, 50, 10), Box(54, 57, 50, 53));
    EXPECT_TRUE(Hits(Placed{&strip, 50, 50, 2}, 50, 50, 10).empty());
    EXPECT_TRUE(Hits(Placed{&strip, 50, 50, -1}, 50, 50, 10).empty());
}

TEST(OverlapTest, ScaleStretchesAboutTheHandle) {
    Image square = Make(4, 4, 1, [](int, int, int) { return true; });
    MidHandle(square);
    EXPECT_EQ(Hits(Placed{&square, 50, 50, 0, 0, 2, 2}, 50, 50, 10), Box(46, 53, 46, 53));
    EXPECT_EQ(Hits(Placed{&square, 50, 50, 0, 0, 0.5f, 3}, 50, 50, 10), Box(49, 50, 44, 55));
    EXPECT_EQ(Hits(Placed{&square, 50, 50, 0, 90, 0.5f, 3}, 50, 50, 10), Box(44, 55, 49, 50));
    EXPECT_EQ(Hits(Placed{&square, 50, 50, 0, 0, -1, 1}, 50, 50, 10), Box(48, 51, 48, 51));
    EXPECT_TRUE(Hits(Placed{&square, 50, 50, 0, 0, 0, 1}, 50, 50, 10).empty());
}

TEST(OverlapTest, NoImageMeansNoCollision) {
    Image square = Make(4, 4, 1, [](int, int, int) { return true; });
    EXPECT_FALSE(ImagesOverlap(Placed{nullptr, 0, 0}, Placed{&square, 0, 0}));
    EXPECT_FALSE(ImagesOverlap(Placed{&square, 0, 0}, Placed{nullptr, 0, 0}));
    Image empty;
    EXPECT_FALSE(ImagesOverlap(Placed{&empty, 0, 0}, Placed{&square, 0, 0}));
}

// Reference: the same sampling rule over every pixel of a generous window, with no bounding boxes.
bool Naive(const Placed& a, const Placed& b) {
    auto covered = [](const Placed& p, int px, int py) {
        double r = p.rotation * M_PI / 180, c = std::cos(r), s = std::sin(r);
        // Quarter turns exactly, as the drawing layer places them.
        if (std::fmod(p.rotation, 90.0f) == 0) c = std::round(c), s = std::round(s);
        double dx = px + 0.5 - p.x, dy = py + 0.5 - p.y;
        double u = p.img->handle_x + (c * dx + s * dy) / p.scale_x;
        double v = p.img->handle_y + (-s * dx + c * dy) / p.scale_y;
        int iu = (int)std::floor(u), iv = (int)std::floor(v);
        return iu >= 0 && iv >= 0 && iu < p.img->width && iv < p.img->height && p.img->Opaque(p.frame, iu, iv);
    };
    for (int y = -100; y < 200; ++y)
        for (int x = -100; x < 200; ++x)
            if (covered(a, x, y) && covered(b, x, y)) return true;
    return false;
}

TEST(OverlapTest, AgreesWithAFullScanOfRandomPlacements) {
    // A ring and a bar: thin shapes whose frames overlap often while their pixels do not.
    Image ring = Make(24, 24, 2, [](int f, int x, int y) {
        double d = std::hypot(x - 11.5, y - 11.5);
        return f == 0 ? (d > 8 && d < 11) : (d < 4);
    });
    MidHandle(ring);
    Image bar = Make(31, 3, 1, [](int, int x, int) { return x % 7 != 3; });
    bar.handle_x = 5;
    bar.handle_y = 1.5f;
    uint32_t seed = 12345;
    auto next = [&](int n) { seed = seed * 1664525u + 1013904223u; return (int)((seed >> 8) % n); };
    int hits = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        Placed a{&ring, 40 + next(20), 40 + next(20), next(2), (float)next(360), 1 + next(3) * 0.25f, 1};
        Placed b{&bar, 40 + next(20), 40 + next(20), 0, (float)(next(720) - 360) * 0.5f, 1, 1 + next(2) * 0.5f};
        bool want = Naive(a, b);
        EXPECT_EQ(ImagesOverlap(a, b), want) << i;
        EXPECT_EQ(ImagesOverlap(b, a), want) << i;
        (want ? hits : misses)++;
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 50);
}

}  // namespace
