#pragma once
// Presents that wait for the vertical blank at whatever rate the screen refreshes, while the rules
// still advance exactly 60 times a second by the page's clock. At 60 Hz every refresh shows the
// next update. On a faster screen the next update waits for its time, so the screen shows the
// latest frame again in between. On a screen a little slower than 60 Hz a refresh now and then
// has two updates due: both run, and only the second is shown.
#include "platform/core/pacing/frame_clock.h"

class VblankPacer {
public:
    // The first update is running at `now` (ms); the next is due a period later. `refresh_hz`:
    // the screen's rate, 0 where unknown.
    void Start(double now, double refresh_hz);
    // An update's frame is finished: whether to show it. False when the update after it is due
    // in the same refresh and replaces it.
    bool ShowFrame();
    // The swap returned at `now`: how many milliseconds to wait before the next update (0: at
    // once). Where the swap did not wait for a refresh, this wait is what paces the frames.
    double AfterSwap(double now);

private:
    FrameClock clock_;
    // A swap back this close before an update's time runs it at once. Less than half a refresh,
    // so that a fast screen never shows a frame a refresh before its time.
    double early_ = FrameClock::kEarly;
    int replaced_ = 0;   // frames still to run without being shown
};
