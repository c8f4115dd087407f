#pragma once
// How many rule updates each refresh runs (an animation frame of the page, a vertical blank of the
// desktop): exactly 60 a second on average, whatever the screen's refresh rate (30, 60, 120, 144 Hz
// or an irregular one).
class FrameClock {
public:
    static constexpr double kPeriod = 1000.0 / 60.0;   // ms
    // Callbacks come a little early or late: one within a quarter period of its update's time
    // runs it, so a 60 Hz screen gets one update each callback rather than none, then two.
    static constexpr double kEarly = kPeriod / 4;
    // More updates than this are due (the page was stalled or asleep): the backlog is dropped
    // and the game goes on from now instead of racing to catch up.
    static constexpr int kMaxBurst = 4;

    // The first update is due at `now` (ms).
    void Start(double now) { next_ = now; }
    // The animation frame at `now`: how many updates to run now.
    int Due(double now);
    // When the next update is due (ms).
    double next() const { return next_; }

private:
    double next_ = 0;
};
