// The ship's motion, turning, wrap and firing.
#include <cmath>

#include "game_fixture.h"

namespace {

using ShipMotion = GameRules;

// Turn amount of one update, as the change of heading within 0..360.
float Turned(float before, float after) {
    float d = after - before;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

TEST_F(ShipMotion, ThrustBuildsToJustUnderTwoAndStaysThere) {
    Player* p = Ship(400, 300, 0);
    spy().HoldKey(kKeyUp, true);
    for (int n = 1; n <= 300; ++n) {
        const float x0 = p->x, v0 = p->xspeed;
        Player::UpdateAll();
        ASSERT_EQ(p->yspeed, 0.0f);
        if (n <= 12) {
            ASSERT_NEAR(p->xspeed, 0.16f * n, 1e-5) << "update " << n;
        } else if (n == 13) {
            // 2.08 is damped and scaled back: 2 - 0.03 / 2.08.
            EXPECT_NEAR(p->xspeed, 2.0 - 0.03 / 2.08, 1e-5);
        } else {
            ASSERT_LT(p->xspeed, 2.0f) << "update " << n;
            ASSERT_GT(p->xspeed, 1.97f) << "update " << n;
        }
        // The ship covers the old and the new velocity (wrapping aside).
        if (p->x > x0) {
            ASSERT_NEAR(p->x - x0, v0 + p->xspeed, 1e-3);
        }
    }
    // Without thrust, no drag below 2.
    spy().HoldKey(kKeyUp, false);
    Player::UpdateAll();
    const float coast = p->xspeed;
    for (int n = 0; n < 100; ++n) Player::UpdateAll();
    EXPECT_EQ(p->xspeed, coast);
}

TEST_F(ShipMotion, TurnSpeedBuildsByHalfAndDecaysToZeroInTheTwentySixthUpdate) {
    Player* p = Ship(400, 300, 0);
    spy().HoldKey(kKeyLeft, true);
    for (int n = 1; n <= 30; ++n) {
        const float r0 = p->rotation;
        Player::UpdateAll();
        const float expected = n < 16 ? 0.5f + 0.32f * (n - 1) : 5.0f;
        ASSERT_NEAR(Turned(r0, p->rotation), -expected, 1e-3) << "update " << n;
        ASSERT_GE(p->rotation, 0);
        ASSERT_LE(p->rotation, 360);
    }
    spy().HoldKey(kKeyLeft, false);
    int zero_in = 0;
    for (int n = 1; n <= 30 && !zero_in; ++n) {
        const float r0 = p->rotation;
        Player::UpdateAll();
        ASSERT_NEAR(Turned(r0, p->rotation), -(5.0f - 0.18f * n), 1e-3) << "update " << n;
        if (p->TurnSpeed == 0) zero_in = n;
    }
    EXPECT_EQ(zero_in, 26);
}

TEST_F(ShipMotion, BothTurnKeysOnlyLetTheTurnDecay) {
    Player* p = Ship(400, 300, 0);
    p->TurnSpeed = 3;
    spy().HoldKey(kKeyLeft, true);
    spy().HoldKey(kKeyRight, true);
    Player::UpdateAll();
    EXPECT_FLOAT_EQ(p->rotation, 3.0f);
    EXPECT_FLOAT_EQ(p->TurnSpeed, 2.82f);
}

struct Heading {
    float rotation, turn, expected;
};

TEST_F(ShipMotion, HeadingStaysWithinZeroTo360) {
    const Heading cases[] = {
        {0.25f, -0.5f, 359.75f},   // below 0: plus 360
        {359.5f, 0.5f, 360.0f},    // exactly 360 stays
        {359.5f, 1.0f, 0.5f},      // above 360: minus 360
    };
    for (const Heading& h : cases) {
        state().player_list.clear();
        Player* p = Ship(400, 300, 0);
        p->rotation = h.rotation;
        p->TurnSpeed = h.turn;
        Player::UpdateAll();
        EXPECT_FLOAT_EQ(p->rotation, h.expected) << h.rotation << " + " << h.turn;
    }
}

struct WrapCase {
    float x, y, to_x, to_y;
};

TEST_F(ShipMotion, WrapsByTheDisplayWidthVertically) {
    const WrapCase cases[] = {
        {833, 300, -32, 300}, {832, 300, 832, 300},   // right edge: beyond 800 + 32
        {-33, 300, 832, 300}, {-32, 300, -32, 300},   // left edge
        {400, 769, 400, -32}, {400, 768, 400, 768},   // bottom: 800 - 32, not 600
        {400, 700, 400, 700},                         // below the screen, not wrapped yet
        {400, -33, 400, 768},                         // top: back in at 768, out of sight
    };
    for (const WrapCase& c : cases) {
        state().player_list.clear();
        Player* p = Ship(c.x, c.y, 0);
        Player::UpdateAll();
        EXPECT_EQ(p->x, c.to_x) << c.x << "," << c.y;
        EXPECT_EQ(p->y, c.to_y) << c.x << "," << c.y;
    }
}

TEST_F(ShipMotion, SpaceDuringTheShieldIsLost) {
    Player* p = Ship(400, 300, 4.0f);
    for (int n = 1; n <= 81; ++n) {
        spy().PressKey(kKeySpace);   // the press before the 81st update too: the shield goes after the fire step
        Player::UpdateAll();
    }
    EXPECT_EQ(p->shield, 0.0f);
    EXPECT_EQ(state().bullet_list.count(), 0);
    EXPECT_TRUE(SoundsPlayed().empty());
    Player::UpdateAll();   // no new press: nothing carried over
    EXPECT_EQ(state().bullet_list.count(), 0);

    spy().PressKey(kKeySpace, 2);   // two presses between updates: one bullet
    p->xspeed = 1.5f;
    p->yspeed = -0.5f;
    p->rotation = 30;
    const float x = p->x, y = p->y;
    Player::UpdateAll();
    ASSERT_EQ(state().bullet_list.count(), 1);
    const Bullet* b = Last(state().bullet_list);
    EXPECT_EQ(b->x, x);
    EXPECT_EQ(b->y, y);
    EXPECT_EQ(b->rotate, 30.0f);
    EXPECT_EQ(b->xspeed, 1.5f);
    EXPECT_EQ(b->yspeed, -0.5f);
    EXPECT_EQ(b->life, 10.5f);
    EXPECT_EQ(SoundsPlayed(), std::vector<const Sound*>{state().playerfire_snd.get()});
    Player::UpdateAll();
    EXPECT_EQ(state().bullet_list.count(), 1);
}

}  // namespace
