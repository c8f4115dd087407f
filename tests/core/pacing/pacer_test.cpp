#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/pacing/deadline_sleep.h"
#include "platform/core/pacing/pacer.h"

// A frame loop whose work takes `work` ms, against a fake clock that the sleeps advance.
struct FakeLoop {
    uint32_t now;
    FramePacer pacer;
    explicit FakeLoop(uint32_t start) : now(start) { pacer.Start(now); }
    uint32_t Frame(uint32_t work) {
        now += work;
        now += pacer.Advance(now);
        return now;
    }
};

TEST(FramePacer, SixtyPresentsTakeExactlyOneSecond) {
    for (uint32_t start : {0u, 12345u, 0xFFFFFF00u}) {   // the last wraps the 32-bit clock
        FakeLoop loop(start);
        for (int i = 0; i < 60; i++) loop.Frame(3);
        EXPECT_EQ(loop.now - start, 1000u) << start;
        for (int i = 0; i < 600; i++) loop.Frame(0);
        EXPECT_EQ(loop.now - start, 11000u) << start;
    }
}

TEST(FramePacer, FramePeriodsFollowTheRemainderRule) {
    FakeLoop loop(1000);
    // 16 + 40/60 ms: the accumulator reaches 60 on the 2nd and 3rd of every three frames.
    std::vector<uint32_t> steps;
    uint32_t last = loop.now;
    for (int i = 0; i < 6; i++) {
        uint32_t t = loop.Frame(0);
        steps.push_back(t - last);
        last = t;
    }
    EXPECT_EQ(steps, (std::vector<uint32_t>{16, 17, 17, 16, 17, 17}));
}

TEST(FramePacer, LateDeadlineRestartsFromNow) {
    FramePacer p;
    p.Start(100);
    EXPECT_EQ(p.Advance(100), 16u);   // sleep until 116
    EXPECT_EQ(p.Advance(200), 0u);    // due at 133, now 200: no sleep, no catching up
    EXPECT_EQ(p.deadline(), 200u);
    EXPECT_EQ(p.Advance(200), 17u);   // the next frame is paced from 200 (accumulator kept)
    EXPECT_EQ(p.Advance(217), 16u);
}

TEST(FramePacer, DeadlineExactlyNowSleepsZeroWithoutReset) {
    FramePacer p;
    p.Start(0);
    EXPECT_EQ(p.Advance(16), 0u);
    EXPECT_EQ(p.deadline(), 16u);
}

TEST(SleepUntilDeadline, NeverReturnsBeforeItsDeadline) {
    // The sleep ends early on purpose; what follows it must make up the rest. A deadline already
    // past returns at once rather than sleeping or hanging.
    using namespace std::chrono;
    for (auto ahead : {microseconds(-5000), microseconds(0), microseconds(50), microseconds(299),
                       microseconds(301), microseconds(2000), microseconds(16667)}) {
        const auto deadline = steady_clock::now() + ahead;
        SleepUntilDeadline(deadline);
        EXPECT_GE(steady_clock::now(), deadline) << ahead.count() << " us";
    }
}
