/*
 * Steps next_ along a fixed grid of periods, so callback jitter never adds up into drift.
 */
#include "platform/core/pacing/frame_clock.h"

#include <cmath>

int FrameClock::Due(double now) {
    const double ahead = now + kEarly - next_;
    if (ahead < 0) return 0;
    const double due = std::floor(ahead / kPeriod) + 1;
    if (due > kMaxBurst) {
        next_ = now + kPeriod;
        return 1;
    }
    next_ += due * kPeriod;
    return int(due);
}
