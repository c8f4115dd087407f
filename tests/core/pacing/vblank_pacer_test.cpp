// Presents on the vertical blank at any refresh rate, with a simulated screen: the rules must
// advance exactly 60 times a second, each frame stay on screen for the refreshes its rate gives,
// and the updates never drift from the 60 Hz timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/core/pacing/vblank_pacer.h"

namespace {

struct Screen {
    double hz;          // 0: the swap does not wait for a refresh
    double phase = 3;   // ms from the start to the first refresh
};

struct Tally {
    long updates = 0;
    long replaced = 0;           // updates whose frame a later one of the same refresh replaced
    long fewest_refreshes = 1 << 30, most_refreshes = 0;   // how long shown frames stay
    double worst_lag = 0, worst_lead = 0;   // an update's start against its place at 60 a second
};

// A minute of the program: each update takes `work` ms, then presents; a swap returns at the
// refresh from which its frame is shown.
constexpr double kWork = 1.5;   // ms an update takes

Tally Simulate(Screen screen, double seconds = 60, double work = kWork) {
    const double period = 1000.0 / 60, refresh = screen.hz > 0 ? 1000.0 / screen.hz : 0;
    VblankPacer pacer;
    double t = 0;
    pacer.Start(t, screen.hz);
    Tally run;
    long last_refresh = -1;
    while (t < seconds * 1000) {
        const double ideal = run.updates * period;
        run.worst_lag = std::max(run.worst_lag, t - ideal);
        run.worst_lead = std::max(run.worst_lead, ideal - t);
        run.updates++;
        t += work;
        if (!pacer.ShowFrame()) {
            run.replaced++;
            continue;
        }
        if (refresh > 0) {
            const long k = (long)std::ceil((t - screen.phase) / refresh);
            t = screen.phase + k * refresh;
            if (last_refresh >= 0) {
                run.fewest_refreshes = std::min(run.fewest_refreshes, k - last_refresh);
                run.most_refreshes = std::max(run.most_refreshes, k - last_refresh);
            }
            last_refresh = k;
        }
        t += pacer.AfterSwap(t);
    }
    return run;
}

TEST(VblankPacer, SixtyUpdatesASecondAtEveryRefreshRate) {
    struct Case {
        double hz;
        long fewest, most;   // refreshes each shown frame stays on screen
        long replaced_min, replaced_max;
    } cases[] = {
        {60, 1, 1, 0, 0},
        {75, 1, 2, 0, 0},
        {120, 2, 2, 0, 0},
        {144, 2, 3, 0, 0},
        {165, 2, 3, 0, 0},
        {240, 4, 4, 0, 0},
        // 3,596.4 refreshes for 3,600 updates a minute: now and then two updates in one refresh.
        {59.94, 1, 1, 3, 4},
        {50, 1, 1, 598, 600},
        {30, 1, 1, 1798, 1800},
    };
    for (const Case& c : cases) {
        Tally r = Simulate({c.hz});
        EXPECT_NEAR(r.updates, 3600, 1) << c.hz << " Hz";
        EXPECT_EQ(r.fewest_refreshes, c.fewest) << c.hz << " Hz";
        EXPECT_EQ(r.most_refreshes, c.most) << c.hz << " Hz";
        EXPECT_GE(r.replaced, c.replaced_min) << c.hz << " Hz";
        EXPECT_LE(r.replaced, c.replaced_max) << c.hz << " Hz";
        // No drift: every update starts within a refresh (or a period, the longer) and one
        // update's work of its place on the 60 Hz timeline.
        EXPECT_LT(r.worst_lag, std::max(1000.0 / 60, 1000.0 / c.hz) + kWork) << c.hz << " Hz";
        EXPECT_LE(r.worst_lead, FrameClock::kEarly + 1e-6) << c.hz << " Hz";
    }
}

TEST(VblankPacer, SixtyHertzShowsEveryUpdateWhereverTheRefreshFalls) {
    // The refresh against the clock's own timeline: at any offset one update a refresh.
    for (double phase : {0.0, 2.0, 4.1, 4.2, 8.0, 12.4, 12.5, 12.6, 16.6}) {
        Tally r = Simulate({60, phase});
        EXPECT_NEAR(r.updates, 3600, 1) << phase;
        EXPECT_EQ(r.fewest_refreshes, 1) << phase;
        EXPECT_EQ(r.most_refreshes, 1) << phase;
        EXPECT_EQ(r.replaced, 0) << phase;
    }
}

TEST(VblankPacer, ASwapThatDoesNotWaitIsPacedByTheClock) {
    // A driver that grants the swap interval and then does not wait: still 60 updates a second.
    Tally r = Simulate({0});
    EXPECT_NEAR(r.updates, 3600, 1);
    EXPECT_EQ(r.replaced, 0);
    EXPECT_LE(r.worst_lead, FrameClock::kEarly + 1e-6);
}

TEST(VblankPacer, AStallGoesOnFromNowWithoutABurst) {
    VblankPacer pacer;
    pacer.Start(0, 60);
    EXPECT_TRUE(pacer.ShowFrame());
    // The swap came back a second late (the machine stalled): one update at once, not sixty.
    EXPECT_EQ(pacer.AfterSwap(1000), 0);
    EXPECT_TRUE(pacer.ShowFrame());
    EXPECT_NEAR(pacer.AfterSwap(1001), 1000 + 1000.0 / 60 - 1001, 1e-9);
}

}  // namespace
