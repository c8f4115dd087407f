// Hits, scores, crashes, lives and the level change, with the real sprites placed centre on centre.
#include "game_fixture.h"

namespace {

using Hits = GameRules;

// A far rock that no test shot touches, so that the level does not change under the test.
Asteroid* KeepLevel() { return StillRock(0, 100, 700); }

// A player bullet that lands its nose on (x, y) in its next update: the dot sits about 16 pixels
// ahead of the bullet's centre.
Bullet* ShotAt(float x, float y) {
    // At 4 pixels an update, a shot meant for x = 400 starts at 380, moves to 384 and then has its
    // nose at 400. The zeros make it fly level to the right, with no speed taken over from a ship.
    Bullet::add(x - 20, y, 0, 0, 0);
    return Last(state().bullet_list);
}

struct Split {
    int frame;
    int score;
    int new_rocks;   // of frame + 1, at the bullet's position
};

class RockHit : public GameRules, public testing::WithParamInterface<Split> {};

TEST_P(RockHit, SplitsAtTheBulletAndBurstsAtTheRock) {
    const Split& c = GetParam();
    KeepLevel();
    StillRock(c.frame, 400, 300);
    Bullet* b = ShotAt(400, 300);
    Bullet::UpdateAll();
    ProgramState& s = state();
    EXPECT_EQ(s.score, c.score);
    EXPECT_EQ(s.level, 1);
    EXPECT_EQ(s.bullet_list.count(), 0);
    auto rocks = Items(s.asteroid_list);
    // Index 0 is the far rock, which was added first, so the pieces start at index 1. A small rock
    // (frame 2) leaves no pieces, and the loop below does not run.
    ASSERT_EQ((int)rocks.size(), 1 + c.new_rocks);
    for (int i = 1; i < (int)rocks.size(); ++i) {
        EXPECT_EQ(rocks[i]->frame, c.frame + 1);
        // The bullet has left its list, but its object can still be read here. It stands at 384,
        // so the pieces appear there and not at the rock's 400.
        EXPECT_EQ(rocks[i]->x, b->x);
        EXPECT_EQ(rocks[i]->y, 300.0f);
    }
    auto ps = Items(s.particles_list);
    ASSERT_EQ(ps.size(), 16u);
    EXPECT_EQ(ps[0]->x, 400.0f);
    EXPECT_EQ(SoundsPlayed(), std::vector<const Sound*>{s.explode_snd.get()});
    const RecordedChannel& ch = spy().channels.at(s.sfx_channel.id);
    // 384 / 400 - 1 = -0.04, slightly left of the middle. The expected value repeats the cast to
    // int and the division in double, because the comparison is exact.
    EXPECT_EQ(ch.pan, (float)((int)b->x / 400.0 - 1));   // placed at the bullet, not the rock
    EXPECT_EQ(DrawsOf(s.bullet_img), 1);               // removed, still drawn
}

INSTANTIATE_TEST_SUITE_P(Rules, RockHit,
                         testing::Values(Split{0, 20, 2}, Split{1, 50, 2}, Split{2, 100, 0}),
                         [](const auto& info) { return "frame" + std::to_string(info.param.frame); });

// A small rock does not split, so the walk over the rocks goes on after the hit, and one bullet
// scores on both rocks and then on the saucer in a single update.
TEST_F(Hits, SmallRockHitGoesOnToTheNextRockAndTheSaucer) {
    ProgramState& s = state();
    KeepLevel();
    StillRock(2, 400, 300);
    StillRock(2, 400, 300, 90);
    Ufo* u = Saucer(400, 300, 2);
    const Channel chan = u->chan;
    // A new saucer already has its own sound playing. Dropping that record leaves only the sounds
    // of the three hits to count.
    spy().sounds.clear();
    ShotAt(400, 300);
    Bullet::UpdateAll();
    EXPECT_EQ(s.score, 100 + 100 + 200);
    EXPECT_EQ(s.asteroid_list.count(), 1);
    EXPECT_EQ(s.ufo_list.count(), 0);
    EXPECT_FALSE(ChannelPlaying(chan));
    // Three targets with 16 particles each.
    EXPECT_EQ(s.particles_list.count(), 48);
    EXPECT_EQ(SoundsPlayed().size(), 3u);
}

// The large rock comes first in the list. Its split ends the walk over the rocks, so neither the
// small rock behind it nor the two new pieces, which lie at the bullet, are hit by the same shot.
// The saucers are checked afterwards all the same.
TEST_F(Hits, SplitEndsTheRockWalkButNotTheSaucerWalk) {
    ProgramState& s = state();
    KeepLevel();
    StillRock(0, 400, 300);
    Asteroid* small = StillRock(2, 400, 300);
    Saucer(400, 300, 2);
    ShotAt(400, 300);
    Bullet::UpdateAll();
    // 20 for the large rock and 200 for the saucer; another 100 here would mean that the walk had
    // reached the small rock.
    EXPECT_EQ(s.score, 20 + 200);
    auto rocks = Items(s.asteroid_list);
    ASSERT_EQ(rocks.size(), 4u);   // the far rock, the untouched small one, two medium ones
    EXPECT_EQ(rocks[1], small);
    EXPECT_EQ(rocks[2]->frame, 1);
    EXPECT_EQ(s.ufo_list.count(), 0);
}

TEST_F(Hits, ExpiringBulletStillHits) {
    KeepLevel();
    StillRock(2, 400, 300);
    Bullet* b = ShotAt(400, 300);
    // A bullet loses 0.05 of its life in an update (10.5 over 210 updates), so 0.01 runs out in
    // the very update that brings it to the rock. The hit must still count.
    b->life = 0.01f;
    Bullet::UpdateAll();
    EXPECT_EQ(state().score, 100);
    EXPECT_EQ(state().asteroid_list.count(), 1);
}

// There is no far rock here on purpose: the hit empties the field, and that is what starts the
// next level.
TEST_F(Hits, LastRockStartsTheNextLevelAndClearsTheOtherBullets) {
    ProgramState& s = state();
    StillRock(2, 400, 300);
    Bullet::add(100, 100, 0, 0, 0);   // before the hitting bullet: updated and drawn
    ShotAt(400, 300);
    Bullet::add(100, 150, 0, 0, 0);   // behind it: gone before its update
    Bullet::add(100, 200, 0, 0, 0);
    Bullet::UpdateAll();
    EXPECT_EQ(s.score, 100);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.bullet_list.count(), 0);
    // The first bullet and the one that hit. The two behind them are removed by the level change
    // before their turn, so the walk has to cope with a list that is emptied while it runs.
    EXPECT_EQ(DrawsOf(s.bullet_img), 2);
    auto rocks = Items(s.asteroid_list);
    // 2 x 2 + 2 = 6 large rocks for level 2, all placed at the corner (800, 600).
    ASSERT_EQ(rocks.size(), 6u);
    for (Asteroid* a : rocks) {
        EXPECT_EQ(a->frame, 0);
        EXPECT_EQ(a->x, 800.0f);
        EXPECT_EQ(a->y, 600.0f);
    }
}

// The field is empty from the start, so no hit is needed: the first saucer bullet to be updated
// finds no rocks and starts the next level.
TEST_F(Hits, SaucerBulletNoticesTheEmptyFieldToo) {
    ProgramState& s = state();
    s.level = 4;
    UfoBullet::add(100, 100, 0);
    UfoBullet::add(100, 200, 0);
    UfoBullet::UpdateAll();
    EXPECT_EQ(s.level, 5);
    EXPECT_EQ(s.ufobullet_list.count(), 0);
    // 2 x 5 + 2 = 12 rocks. The level rises by one and not by two, because the second bullet is
    // cleared before its own update, which also leaves a single draw.
    EXPECT_EQ(s.asteroid_list.count(), 12);
    EXPECT_EQ(DrawsOf(s.ufobullet_img), 1);
}

TEST_F(Hits, SaucerBulletDestroysRocksWholeWithoutScore) {
    ProgramState& s = state();
    KeepLevel();
    StillRock(0, 400, 300);
    StillRock(1, 400, 300);
    // The shot starts one update's flight of 4 pixels short, so that it stands at 400, on both
    // rocks.
    UfoBullet::add(396, 300, 0);
    UfoBullet::UpdateAll();
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.asteroid_list.count(), 1);   // both touched rocks gone, nothing split
    EXPECT_EQ(s.particles_list.count(), 32);
    EXPECT_EQ(s.ufobullet_list.count(), 0);
}

// One shot at a ship. The ships_after value counts the replacement that is added after a hit, or
// the original ship if the shield held.
struct ShotShip {
    const char* name;
    float shield;
    int lives_before, lives_after;
    bool hit;
    int ships_after;
};

class SaucerBulletVsShip : public GameRules, public testing::WithParamInterface<ShotShip> {};

TEST_P(SaucerBulletVsShip, OnlyAnUnshieldedShipIsHit) {
    const ShotShip& c = GetParam();
    ProgramState& s = state();
    KeepLevel();
    s.lives = c.lives_before;
    Player* p = Ship(400, 300, c.shield);
    UfoBullet::add(396, 300, 0);
    // Only the bullets are updated. The ship's shield does not run down in this call, so even 0.01
    // is still above zero when the bullet meets it.
    UfoBullet::UpdateAll();
    EXPECT_EQ(s.lives, c.lives_after);
    // A shield does not use up the bullet, which flies on.
    EXPECT_EQ(s.ufobullet_list.count(), c.hit ? 0 : 1);
    auto ships = Items(s.player_list);
    ASSERT_EQ((int)ships.size(), c.ships_after);
    if (c.hit) {
        EXPECT_EQ(s.particles_list.count(), 16);
        EXPECT_EQ(SoundsPlayed().back(), s.explode_snd.get());
        if (!ships.empty()) {
            // The ship is replaced, not moved: a new object stands at the centre with a full
            // shield. The old one is only compared by address.
            EXPECT_NE(ships[0], p);
            EXPECT_EQ(ships[0]->x, 400.0f);
            EXPECT_EQ(ships[0]->y, 300.0f);
            EXPECT_EQ(ships[0]->shield, 4.0f);
        }
    } else {
        EXPECT_EQ(ships[0], p);
    }
}

// The life count before the hit decides about the new ship. With 1 life it drops to 0 and a ship
// is still added; with 0 it stays at 0 and no ship follows.
INSTANTIATE_TEST_SUITE_P(
    Rules, SaucerBulletVsShip,
    testing::Values(ShotShip{"shielded", 4.0f, 3, 3, false, 1},
                    ShotShip{"shield_nearly_gone", 0.01f, 3, 3, false, 1},
                    ShotShip{"unshielded", 0, 3, 2, true, 1},
                    ShotShip{"last_life_still_respawns", 0, 1, 0, true, 1},
                    ShotShip{"no_life_left", 0, 0, 0, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The bursts value is the number of crashes, one for each rock under an unshielded ship, and it
// can be higher than the number of lives lost.
struct Crash {
    const char* name;
    int rocks;         // under the ship
    float shield;
    int lives_before, lives_after, ships_after, bursts;
};

class ShipCrash : public GameRules, public testing::WithParamInterface<Crash> {};

TEST_P(ShipCrash, EachHazardRunsTheCrashSequence) {
    const Crash& c = GetParam();
    ProgramState& s = state();
    KeepLevel();
    // The loop index is also the rock's frame, so two rocks means a large and a medium one on the
    // same spot.
    for (int i = 0; i < c.rocks; ++i) StillRock(i, 400, 300);
    s.lives = c.lives_before;
    Player* p = Ship(400, 300, c.shield);
    Player::UpdateAll();
    EXPECT_EQ(s.lives, c.lives_after);
    EXPECT_EQ(s.asteroid_list.count(), 1 + c.rocks);   // rocks are not affected
    EXPECT_EQ(s.particles_list.count(), 16 * c.bursts);
    EXPECT_EQ((int)SoundsPlayed().size(), c.bursts);
    auto ships = Items(s.player_list);
    ASSERT_EQ((int)ships.size(), c.ships_after);
    for (Player* ship : ships) {
        // Without a crash the ship in the list is still p, and its update has already taken some
        // of the shield, so the checks below do not apply.
        if (!c.bursts) continue;
        EXPECT_NE(ship, p);
        EXPECT_EQ(ship->shield, 4.0f);   // added by its own crash: not updated yet
    }
}

// Both rocks are handled in one update. From 3 lives, each crash takes one and adds a ship: 3 to 2
// to 1, two ships. From 1 life, the first crash goes to 0 and adds a ship, and the second finds no
// life left and adds none, but still bursts.
INSTANTIATE_TEST_SUITE_P(
    Rules, ShipCrash,
    testing::Values(Crash{"shielded_passes_through", 1, 4.0f, 3, 3, 1, 0},
                    Crash{"one_rock", 1, 0, 3, 2, 1, 1},
                    Crash{"two_rocks_crash_twice", 2, 0, 3, 1, 2, 2},
                    Crash{"two_rocks_on_the_last_life", 2, 0, 1, 0, 1, 2},
                    Crash{"no_life_left", 1, 0, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hits, ShipAndSaucerGoTogetherWithoutScore) {
    ProgramState& s = state();
    KeepLevel();
    s.lives = 3;
    Ufo* u = Saucer(400, 300, 2);
    const Channel chan = u->chan;
    spy().sounds.clear();
    Ship(400, 300, 0);
    Player::UpdateAll();
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(s.lives, 2);
    EXPECT_EQ(s.ufo_list.count(), 0);
    EXPECT_FALSE(ChannelPlaying(chan));
    // One burst and one sound for the pair, not one for each of them.
    EXPECT_EQ(s.particles_list.count(), 16);
    EXPECT_EQ(SoundsPlayed(), std::vector<const Sound*>{s.playerdead_snd.get()});
}

TEST_F(Hits, SaucerDestroysEveryRockItTouches) {
    ProgramState& s = state();
    KeepLevel();
    StillRock(0, 400, 300);
    StillRock(2, 400, 300);
    // The saucer moves 2 pixels right in its update and so stands on the rocks at 400.
    Ufo* u = Saucer(398, 300, 2);
    // An update takes 0.01 of a saucer's life (8 over 800 updates), so 0.005 does not outlast this
    // one.
    u->life = 0.005f;   // runs out in the same update: one burst at the saucer, one per rock
    const Channel chan = u->chan;
    spy().sounds.clear();
    Ufo::UpdateAll();
    EXPECT_EQ(s.asteroid_list.count(), 1);
    EXPECT_EQ(s.ufo_list.count(), 0);
    EXPECT_FALSE(ChannelPlaying(chan));
    EXPECT_EQ(s.particles_list.count(), 48);
    // Two sounds for three bursts, so the two counts must not be derived from each other.
    EXPECT_EQ(SoundsPlayed(), (std::vector<const Sound*>{s.playerdead_snd.get(), s.playerdead_snd.get()}));
    EXPECT_EQ(s.score, 0);
    EXPECT_EQ(DrawsOf(s.ufo_img), 1);
}

TEST_F(Hits, SaucerFiresAtTheShipOnlyWhenThereIsOne) {
    ProgramState& s = state();
    Saucer(100, 300, 2);
    // 700 updates stay below the 800 that a saucer lives, so it is there all the time and the
    // empty bullet list is not due to its absence.
    for (int n = 0; n < 700; ++n) Ufo::UpdateAll();   // no ship: never fires
    EXPECT_EQ(s.ufobullet_list.count(), 0);
}

// The saucer moves (dir, 0) and then fires from where it is; y grows downwards.
struct Aim {
    const char* name;
    float x, y;   // the saucer before the update that fires
    int dir;
    float ship_x, ship_y;
    // In degrees, 0 to the right and 90 down the screen. From (200, 100) to a ship at (400, 300)
    // both distances are 200, which gives 45.
    float rotate;
};

TEST_F(Hits, SaucerFiresStraightAtTheShip) {
    // Each start lies one step of dir short of the firing point: 98 + 2 = 100 and 702 - 2 = 700.
    // This puts the vertical cases exactly at x = 400.
    const Aim cases[] = {
        {"left of the ship", 98, 300, 2, 400, 300, 0},
        {"above the ship", 398, 100, 2, 400, 300, 90},
        {"right of the ship", 702, 300, -2, 400, 300, 180},
        {"below the ship", 402, 500, -2, 400, 300, -90},
        {"up and left", 198, 100, 2, 400, 300, 45},
        {"up and right", 602, 100, -2, 400, 300, 135},
    };
    ProgramState& s = state();
    for (const Aim& c : cases) {
        SCOPED_TRACE(c.name);
        s.ufo_list.clear();
        s.ufobullet_list.clear();
        s.player_list.clear();
        Ufo* u = Saucer(c.x, c.y, c.dir);
        Ship(c.ship_x, c.ship_y, 4.0f);
        spy().sounds.clear();
        int n = 0;
        // The shot comes at a random update, so the saucer is put back before each one. Otherwise
        // it would drift away from the tested angle or run out of life. The limit of 5000 turns a
        // saucer that never fires into a failed check instead of an endless loop.
        while (s.ufobullet_list.count() == 0 && n++ < 5000) {
            u->x = c.x;
            u->y = c.y;
            u->diry = 0;
            u->life = 8;
            Ufo::UpdateAll();
        }
        ASSERT_EQ(s.ufobullet_list.count(), 1);
        const UfoBullet* b = Last(s.ufobullet_list);
        // The seeded draws leave the saucer level in the update that fires.
        ASSERT_EQ(b->x, c.x + c.dir);
        ASSERT_EQ(b->y, c.y);
        EXPECT_FLOAT_EQ(b->rotate, c.rotate);
        EXPECT_EQ(b->life, 10.5f);
        EXPECT_EQ(SoundsPlayed(), std::vector<const Sound*>{s.playerfire_snd.get()});
    }
}

struct Timer {
    int level;
    int calls;   // the call that adds the saucer, from ufo_timer = 0
};

TEST_F(Hits, SaucerTimerLimitFallsWithTheLevelDownTo100) {
    // The limit is 2500 - 50 x level, but at least 100, and the saucer comes in the call after it:
    // level 1 gives 2450 and call 2451, level 48 gives 100 and call 101. Level 49 would give 50
    // and is held at 100.
    const Timer cases[] = {{1, 2451}, {2, 2401}, {47, 151}, {48, 101}, {49, 101}, {60, 101}};
    for (const Timer& c : cases) {
        ProgramState& s = state();
        // The state is shared by all cases. A saucer left from the case before would end the
        // counting loop at once.
        s.ufo_list.clear();
        s.ufo_timer = 0;
        s.level = c.level;
        int calls = 0;
        while (s.ufo_list.count() == 0 && calls < 5000) {
            GameEngine::UpdateAll();
            ++calls;
        }
        EXPECT_EQ(calls, c.calls) << "level " << c.level;
        EXPECT_EQ(s.ufo_timer, 0);
    }
}

}  // namespace
