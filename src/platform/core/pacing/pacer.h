#pragma once
// The millisecond frame limiter used wherever presents do not wait for a 60 Hz vertical blank.
#include <cstdint>

class FramePacer {
public:
    static constexpr uint32_t kPeriod = 1000 / 60;              // 16 ms
    static constexpr uint32_t kRemainder = 1000 - kPeriod * 60; // 40 ms spread over 60 frames

    // The display has just opened: the first deadline is now.
    void Start(uint32_t now);
    // One present at time `now`: moves the deadline on by one frame and answers how many
    // milliseconds to sleep before showing the frame (0 when the deadline has already passed, in
    // which case the deadline restarts from now so a slow frame is not followed by a burst).
    uint32_t Advance(uint32_t now);

    uint32_t deadline() const { return deadline_; }

private:
    uint32_t deadline_ = 0;
    uint32_t accumulator_ = 0;
};
