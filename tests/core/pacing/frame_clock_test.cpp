// The page's frame steps: exactly 60 rule updates a second whatever the refresh rate.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/pacing/frame_clock.h"

namespace {

// Updates run by animation frames every `interval` ms for `seconds`, starting at 1000 ms.
struct Tally {
    long updates = 0;
    int most_in_one = 0;
    int none = 0;   // callbacks with no update
};
Tally Drive(double interval, double seconds, double jitter = 0) {
    FrameClock clock;
    clock.Start(1000);
    Tally r;
    long n = 0;
    for (double t = 1000; t < 1000 + seconds * 1000; t = 1000 + (++n) * interval) {
        // Alternately early and late by `jitter`, as real callbacks are.
        double at = t + (n % 2 ? jitter : -jitter);
        int due = clock.Due(at);
        r.updates += due;
        r.most_in_one = std::max(r.most_in_one, due);
        if (due == 0) r.none++;
    }
    return r;
}

TEST(FrameClock, SixtyUpdatesASecondAtAnyRefreshRate) {
    struct Case {
        double hz;
        int most_in_one;
    } cases[] = {{60, 1}, {120, 1}, {144, 1}, {240, 1}, {75, 1}, {30, 2}, {50, 2}};
    for (const auto& c : cases) {
        Tally r = Drive(1000.0 / c.hz, 10);
        // 10 s of frames from t = 1000: 600 updates, give or take the one due at the very end.
        EXPECT_NEAR(r.updates, 600, 1) << c.hz << " Hz";
        EXPECT_EQ(r.most_in_one, c.most_in_one) << c.hz << " Hz";
    }
}

TEST(FrameClock, JitterAtSixtyHertzGivesOneUpdateEachCallback) {
    // Callbacks 2 ms early and late in turn: still one update each, never none then two.
    Tally r = Drive(1000.0 / 60, 10, 2.0);
    EXPECT_NEAR(r.updates, 600, 1);
    EXPECT_EQ(r.most_in_one, 1);
    EXPECT_EQ(r.none, 0);
}

TEST(FrameClock, AStallDropsItsBacklog) {
    FrameClock clock;
    clock.Start(0);
    EXPECT_EQ(clock.Due(0), 1);
    EXPECT_EQ(clock.Due(5), 0);                // 16.7 ms not yet near
    EXPECT_EQ(clock.Due(16.7), 1);
    EXPECT_EQ(clock.Due(16.7 + 50), 3);        // three more due by 66.7 ms: 33.3, 50, 66.7
    EXPECT_EQ(clock.Due(5000), 1);             // five seconds away: one, not three hundred
    EXPECT_EQ(clock.Due(5000 + 8), 0);
    EXPECT_EQ(clock.Due(5000 + 16.7), 1);
}

}  // namespace
