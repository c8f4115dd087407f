/*
 * Spreads 1000 ms over 60 frames in whole milliseconds: the accumulator runs 40, 20, 0, so the
 * frames last 16, 17 and 17 ms.
 */
#include "platform/core/pacing/pacer.h"

void FramePacer::Start(uint32_t now) {
    deadline_ = now;
    accumulator_ = 0;
}

uint32_t FramePacer::Advance(uint32_t now) {
    deadline_ += kPeriod;
    accumulator_ += kRemainder;
    if (accumulator_ >= 60) {
        accumulator_ -= 60;
        deadline_ += 1;
    }
    // The clock wraps after 49 days: compare by signed difference.
    int32_t ahead = (int32_t)(deadline_ - now);
    if (ahead < 0) {
        deadline_ = now;
        return 0;
    }
    return (uint32_t)ahead;
}
