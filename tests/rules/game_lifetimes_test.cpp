// Update counts that come from 32-bit float arithmetic, and the wrap on the way.
#include <cmath>

#include "game_fixture.h"

namespace {

using Lifetimes = GameRules;

// The rock that keeps the level from changing under the bullets: far off, never touched.
void KeepLevel() { StillRock(0, 100, 700); }

TEST_F(Lifetimes, ShieldReachesZeroInTheShipsEightyFirstUpdate) {
    Player* p = Ship(400, 300, 4.0f);
    p->shield = 4.0f;
    for (int n = 1; n <= 81; ++n) {
        spy().draws.clear();
        Player::UpdateAll();
        ASSERT_EQ(spy().draws.size(), 1u);
        if (n <= 80) {
            ASSERT_GT(p->shield, 0) << "update " << n;
            EXPECT_FLOAT_EQ(spy().draws[0].alpha, 0.2f);
        } else {
            EXPECT_EQ(p->shield, 0.0f);
            EXPECT_EQ(spy().draws[0].alpha, 1.0f);
        }
    }
}

struct Flight {
    const char* name;
    float start_x;
    int wrap_update;   // the update in which x jumps back to -w
    float end_x;       // x in the last update: 840 pixels of flight, less one wrap
};

class BulletFlight : public GameRules, public testing::WithParamInterface<Flight> {};

// Both kinds of bullet: gone from the list in the 210th update, drawn in each of the 210.
TEST_P(BulletFlight, GoneInTheTwoHundredTenthUpdateAfterOneWrap) {
    const Flight& f = GetParam();
    KeepLevel();
    const bool player = std::string(f.name) == "player";
    auto count = [&] { return player ? state().bullet_list.count() : state().ufobullet_list.count(); };
    float* x = nullptr;
    if (player) {
        Bullet::add(f.start_x, 300, 0, 0, 0);
        x = &Last(state().bullet_list)->x;
    } else {
        UfoBullet::add(f.start_x, 300, 0);
        x = &Last(state().ufobullet_list)->x;
    }
    int draws = 0, wrapped_in = 0;
    float last = *x;
    for (int n = 1; n <= 210; ++n) {
        ASSERT_EQ(count(), 1) << "update " << n;
        spy().draws.clear();
        player ? Bullet::UpdateAll() : UfoBullet::UpdateAll();
        draws += (int)spy().draws.size();
        if (*x < last) wrapped_in = n;
        last = *x;
    }
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(draws, 210);
    EXPECT_EQ(wrapped_in, f.wrap_update);
    EXPECT_EQ(*x, f.end_x);   // removed instances stay readable until the frame releases them
}

INSTANTIATE_TEST_SUITE_P(Rules, BulletFlight,
                         testing::Values(Flight{"player", 100, 185, 62},    // 838 < x: to -38
                                         Flight{"saucer", 100, 184, 72}),   // 832 < x: to -32
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifetimes, ParticlesAreDrawnOneHundredAndOneTimes) {
    Particles::add(200, 200);
    ASSERT_EQ(state().particles_list.count(), 16);
    int updates = 0;
    while (state().particles_list.count() > 0 && updates < 1000) {
        spy().draws.clear();
        Particles::UpdateAll();
        ++updates;
        ASSERT_EQ(spy().Count(DrawCall::kPlot), 16);
    }
    EXPECT_EQ(updates, 101);
    // The last draw has an alpha just below 0, which the drawing layer clamps.
    EXPECT_EQ(spy().draws.back().alpha, 0.0f);
    EXPECT_EQ(spy().alpha, 1.0f);
    EXPECT_EQ(spy().blend, Blend::Alpha);
}

TEST_F(Lifetimes, BurstIsSixteenParticlesWithTheStatedVelocities) {
    // Seed 1049131 draws (rotate, magnitude x, magnitude y) = (-180, 1, 1), (-315, 3, 2), (90, 1, 4)
    // first: twice the rotate is -360, -630 and 180 degrees, straight along an axis each time.
    struct Want { float rotate, dx, dy; };
    const Want first[] = {{-180, 1, 0}, {-315, 0, 2}, {90, -1, 0}};
    SeedRnd(1049131);
    Particles::add(10, 20);
    auto ps = Items(state().particles_list);
    ASSERT_EQ(ps.size(), 16u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ps[i]->rotate, first[i].rotate) << i;
        EXPECT_EQ(ps[i]->dx, first[i].dx) << i;
        EXPECT_EQ(ps[i]->dy, first[i].dy) << i;
    }
    // Three draws a particle, in order: the rotate, then the two magnitudes.
    SeedRnd(1049131);
    std::vector<int> draws;
    for (int i = 0; i < 16 * 3; ++i) draws.push_back(Rand(i % 3 == 0 ? -360 : 0, i % 3 == 0 ? 360 : 4));
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ps[i]->rotate, (float)draws[3 * i]) << i;
        // Each axis is a whole magnitude 0..4 times a sine or cosine.
        EXPECT_LE(std::fabs(ps[i]->dx), (float)draws[3 * i + 1]) << i;
        EXPECT_LE(std::fabs(ps[i]->dy), (float)draws[3 * i + 2]) << i;
        EXPECT_EQ(ps[i]->life, 1.0f);
        EXPECT_EQ(ps[i]->x, 10.0f);
        EXPECT_EQ(ps[i]->y, 20.0f);
    }
}

struct Crossing {
    const char* name;
    float start_x;
    int dir;
    float end_x;
};

class SaucerLife : public GameRules, public testing::WithParamInterface<Crossing> {};

// Left alone, a saucer wraps in its 433rd update and explodes in its 800th on the second crossing.
TEST_P(SaucerLife, WrapsInUpdate433AndExplodesInUpdate800) {
    const Crossing& c = GetParam();
    Ufo* u = Saucer(c.start_x, 300, c.dir);
    const Channel chan = u->chan;
    ASSERT_TRUE(ChannelPlaying(chan));
    int wrapped_in = 0, updates = 0;
    float last = u->x;
    while (state().ufo_list.count() > 0 && updates < 2000) {
        Ufo::UpdateAll();
        ++updates;
        if (std::fabs(u->x - last) > 2) wrapped_in = updates;
        last = u->x;
    }
    EXPECT_EQ(updates, 800);
    EXPECT_EQ(wrapped_in, 433);
    EXPECT_EQ(u->x, c.end_x);
    EXPECT_FALSE(ChannelPlaying(chan));
    auto ps = Items(state().particles_list);
    ASSERT_EQ(ps.size(), 16u);
    EXPECT_EQ(ps[0]->x, c.end_x);
}

INSTANTIATE_TEST_SUITE_P(Rules, SaucerLife,
                         testing::Values(Crossing{"moving_left", 832, -2, 98},
                                         Crossing{"moving_right", -32, 2, 702}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifetimes, NewSaucerEntersOneWidthOutsideAndPlaysItsSoundQuieter) {
    for (int i = 0; i < 20; ++i) Ufo::add();
    for (Ufo* u : Items(state().ufo_list)) {
        EXPECT_TRUE((u->x == 832 && u->dir == -2) || (u->x == -32 && u->dir == 2));
        EXPECT_GE(u->y, 64);
        EXPECT_LE(u->y, 536);
        EXPECT_EQ(u->y, std::floor(u->y));
        EXPECT_EQ(u->life, 8.0f);
        EXPECT_EQ(u->diry, 0);
        const RecordedChannel& ch = spy().channels.at(u->chan.id);
        EXPECT_EQ(ch.sound, state().ufo_snd.get());
        EXPECT_FLOAT_EQ(ch.volume, 0.4f);
        EXPECT_FLOAT_EQ(ch.pan, u->dir < 0 ? 1.0f : -1.0f);   // limited to -1..1
    }
}

}  // namespace
