// The game's hit test rejects far pairs before sampling pixels; it must answer exactly what the
// pixel test answers, for every sprite pair, position and rotation.
#include <random>

#include "game/sprite.h"
#include "game_fixture.h"

namespace {

using SpriteHits = GameRules;

TEST_F(SpriteHits, CheapRejectionsAgreeWithThePixelTest) {
    ProgramState& s = state();
    StillRock(0, 0, 0);
    Player::add(0, 0);
    Bullet::add(0, 0, 0, 0, 0);
    UfoBullet::add(0, 0, 0);
    Ufo::add();
    struct Sprite { ImageRef img; int frame; };
    const Sprite sprites[] = {{s.asteroids_img, 0}, {s.asteroids_img, 1}, {s.asteroids_img, 2},
                              {s.player_img, 0},    {s.bullet_img, 0},    {s.ufobullet_img, 0},
                              {s.ufo_img, 0}};
    for (const Sprite& sp : sprites) ASSERT_TRUE(sp.img);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-60, 60), turn(-360, 360);
    int hits = 0, trials = 0;
    for (const Sprite& a : sprites)
        for (const Sprite& b : sprites)
            for (int i = 0; i < 3000; ++i) {
                const float ax = 400 + pos(rng), ay = 300 + pos(rng), ar = i % 4 ? turn(rng) : 90.0f * (i % 8);
                const float bx = 400 + pos(rng), by = 300 + pos(rng), br = turn(rng);
                const bool fast = SpriteAt(a.img, a.frame, ax, ay, ar).Overlaps(SpriteAt(b.img, b.frame, bx, by, br));
                const bool exact = ImagesOverlap(Placed{a.img.get(), (int)ax, (int)ay, a.frame, ar},
                                                 Placed{b.img.get(), (int)bx, (int)by, b.frame, br});
                ASSERT_EQ(fast, exact) << "at " << ax << "," << ay << " turned " << ar << " vs " << bx
                                       << "," << by << " turned " << br;
                hits += exact;
                ++trials;
            }
    EXPECT_GT(hits, trials / 20);        // the placements do collide often enough to mean something
    EXPECT_LT(hits, trials - trials / 20);
}

TEST_F(SpriteHits, AReleasedImageIsMeasuredAfreshAtTheSameAddress) {
    auto solid = [](int w, int h, int dot) {
        auto img = std::make_shared<Image>();
        img->width = w;
        img->height = h;
        img->frames = 1;
        img->rgba.assign((size_t)w * h * 4, 0);
        for (int y = 0; y < dot; ++y)
            for (int x = 0; x < dot; ++x) img->rgba[((size_t)y * w + x) * 4 + 3] = 255;
        MidHandle(*img);
        return img;
    };
    ImageRef probe = solid(4, 4, 4);
    ImageRef a = solid(64, 64, 1);   // one opaque pixel in the corner
    EXPECT_FALSE(SpriteAt(a, 0, 100, 100, 0).Overlaps(SpriteAt(probe, 0, 100, 100, 0)));
    const Image* where = a.get();
    a.reset();
    // Whatever the allocator does, a fresh image is never judged by the old one's extent.
    for (int i = 0; i < 8; ++i) {
        ImageRef b = solid(64, 64, 64);
        EXPECT_TRUE(SpriteAt(b, 0, 100, 100, 0).Overlaps(SpriteAt(probe, 0, 100, 100, 0)))
            << (b.get() == where ? "same address" : "new address");
    }
}

}  // namespace
