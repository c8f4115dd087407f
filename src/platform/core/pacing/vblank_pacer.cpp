/*
 * After Start, AfterSwap decides how many of the coming frames ShowFrame holds back.
 */
#include "platform/core/pacing/vblank_pacer.h"

#include <algorithm>

void VblankPacer::Start(double now, double refresh_hz) {
    clock_.Start(now);
    clock_.Due(now);
    // Half a refresh in ms: at 144 Hz about 3.47, below the quarter period of about 4.17.
    early_ = refresh_hz > 0 ? std::min(FrameClock::kEarly, 500.0 / refresh_hz) : FrameClock::kEarly;
    replaced_ = 0;
}

bool VblankPacer::ShowFrame() {
    if (replaced_ == 0) return true;
    replaced_--;
    return false;
}

double VblankPacer::AfterSwap(double now) {
    const double next = clock_.next();
    if (now < next - early_) {
        // Nothing due yet: the next update runs at its time.
        clock_.Due(next);
        replaced_ = 0;
        return next - now;
    }
    replaced_ = clock_.Due(now) - 1;
    return 0;
}
