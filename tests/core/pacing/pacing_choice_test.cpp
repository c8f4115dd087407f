// Choosing what paces the presents.
#include <gtest/gtest.h>

#include "platform/core/pacing/pacing_choice.h"

TEST(ChoosePacing, VerticalBlankWhereverTheSwapIntervalIsGranted) {
    struct Case {
        const char* what;
        int hz;
        bool interval_sets;
        bool unseen;
        PaceBy want;
        bool tries_interval;
    } cases[] = {
        {"60 Hz", 60, true, false, PaceBy::VerticalBlank, true},
        {"144 Hz", 144, true, false, PaceBy::VerticalBlank, true},
        {"59 Hz", 59, true, false, PaceBy::VerticalBlank, true},
        {"swap interval refused", 60, false, false, PaceBy::Clock, true},
        {"rate unknown", 0, true, false, PaceBy::Clock, false},
        {"minimised", 60, true, true, PaceBy::Clock, false},
    };
    for (const Case& c : cases) {
        bool tried = false;
        // The callback records that the interval was requested and answers whether it was granted.
        // With rate 0 or an unseen window it must not run, though it would answer true in both
        // rows; a refusal must run it and then fall back to the clock.
        PaceBy got = ChoosePacing(c.hz, [&] { tried = true; return c.interval_sets; }, c.unseen);
        EXPECT_EQ(got, c.want) << c.what;
        EXPECT_EQ(tried, c.tries_interval) << c.what;
    }
}
