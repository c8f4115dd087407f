// The grid's answer for one sprite: every rock whose hit test could pass, in the list's order, and
// not the far ones; rocks added during a batch are found by the next question.
#include "game/rock_grid.h"
#include "game_fixture.h"

namespace {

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
    const std::vector<Asteroid*>* near = RocksNear(bullet);
    ASSERT_NE(near, nullptr);
    EXPECT_EQ(*near, (std::vector<Asteroid*>{touching, reachable}));

    Asteroid* added = StillRock(1, 90, 120);
    near = RocksNear(bullet);
    EXPECT_EQ(*near, (std::vector<Asteroid*>{touching, reachable, added}));

    UseRockGrid(false);
    EXPECT_EQ(RocksNear(bullet), nullptr);
    UseRockGrid(true);
}

}  // namespace
