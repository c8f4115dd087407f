// The grid's answer for one sprite: every rock whose hit test could pass, in the list's order, and
// not the far ones; rocks added during a batch are found by the next question.
#include "game/rock_grid.h"

#include <algorithm>

#include "game_fixture.h"

namespace {

std::vector<Asteroid*> Rocks(const std::vector<NearRock>* near) {
    std::vector<Asteroid*> out;
    for (const NearRock& n : *near) out.push_back(n.rock);
    return out;
}

using RockGridTest = GameRules;

TEST_F(RockGridTest, NearRocksInListOrderFarOnesLeftOut) {
    StillRock(0, 700, 500);                       // far
    Asteroid* touching = StillRock(2, 130, 100);
    Asteroid* reachable = StillRock(0, 40, 60);   // its corner could reach: a candidate
    StillRock(2, 400, 100);                       // beyond
    Bullet::add(100, 100, 0, 0, 0);
    const SpriteAt bullet(state().bullet_img, 0, 100, 100, 0);

    EXPECT_EQ(RocksNear(bullet), nullptr);   // outside a batch: walk them all
    RockBatch batch;
    const std::vector<NearRock>* near = RocksNear(bullet);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(Rocks(near), (std::vector<Asteroid*>{touching, reachable}));

    Asteroid* added = StillRock(1, 90, 120);
    near = RocksNear(bullet);
    EXPECT_EQ(Rocks(near), (std::vector<Asteroid*>{touching, reachable, added}));

    UseRockGrid(false);
    EXPECT_EQ(RocksNear(bullet), nullptr);
    UseRockGrid(true);
}

// Rocks that join during a batch land in their own cells, also beyond the field's edges, where a
// query reaching past the edge meets them; a rock gone meanwhile is not visited.
TEST_F(RockGridTest, RocksAddedDuringABatchAreFoundWhereTheyLie) {
    Asteroid* first = StillRock(2, 100, 100);
    Bullet::add(0, 0, 0, 0, 0);   // loads the bullet's image
    RockBatch batch;
    const SpriteAt at_first(state().bullet_img, 0, 100, 100, 0);
    EXPECT_EQ(Rocks(RocksNear(at_first)), (std::vector<Asteroid*>{first}));

    struct Case {
        float x, y;
    };
    for (const Case c : {Case{700, 500}, Case{-400, 300}, Case{400, 1500}, Case{-900, -900}}) {
        Asteroid* joined = StillRock(2, c.x, c.y);
        const SpriteAt there(state().bullet_img, 0, c.x + 5, c.y, 0);
        EXPECT_EQ(Rocks(RocksNear(there)), (std::vector<Asteroid*>{joined})) << c.x << "," << c.y;
    }

    Asteroid* second = StillRock(2, 110, 100);
    state().asteroid_list.remove(first);
    std::vector<Asteroid*> walked;
    WalkRocksNear(at_first, [&](Asteroid& a, const SpriteAt&) { walked.push_back(&a); });
    EXPECT_EQ(walked, (std::vector<Asteroid*>{second}));
}

// A large rock lies in every cell its reach covers, and a bullet on a cell's corner asks four of
// them: the rock is named once, before the one added after it.
TEST_F(RockGridTest, ARockInSeveralCellsIsNamedOnce) {
    Asteroid* large = StillRock(0, 150, 150);
    Asteroid* small = StillRock(2, 135, 125);
    Bullet::add(0, 0, 0, 0, 0);
    RockBatch batch;
    for (const float at : {128.0f, 129.0f, 191.0f, 192.0f}) {
        const SpriteAt bullet(state().bullet_img, 0, at, at, 0);
        const std::vector<Asteroid*> near = Rocks(RocksNear(bullet));
        ASSERT_FALSE(near.empty()) << at;
        EXPECT_EQ(near.front(), large) << at;
        EXPECT_EQ(std::count(near.begin(), near.end(), large), 1) << at;
        EXPECT_LE(std::count(near.begin(), near.end(), small), 1) << at;
    }
}

// Rocks that each lie in one of the four cells around a corner come out in the list's order, not
// cell by cell: the first and last here share a cell, the middle one lies in another.
TEST_F(RockGridTest, RocksFromSeveralCellsComeInListOrder) {
    struct Case {
        float ax, ay, bx, by, cx, cy;
    };
    for (const Case c : {Case{210, 210, 175, 175, 210, 175}, Case{175, 175, 210, 210, 175, 210},
                         Case{210, 175, 175, 210, 210, 210}}) {
        state().asteroid_list.clear();
        ReleaseRemovedInstances();
        Asteroid* a = StillRock(2, c.ax, c.ay);
        Asteroid* b = StillRock(2, c.bx, c.by);
        Asteroid* d = StillRock(2, c.cx, c.cy);
        LoadCentred(state().bullet_img, "data\\gfx\\bullet.png");
        RockBatch batch;
        const SpriteAt bullet(state().bullet_img, 0, 192, 192, 0);
        EXPECT_EQ(Rocks(RocksNear(bullet)), (std::vector<Asteroid*>{a, b, d})) << c.ax << "," << c.ay;
    }
}

}  // namespace
