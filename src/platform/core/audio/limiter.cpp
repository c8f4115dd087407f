/*
 * Scales each stereo frame by one gain, taken from a decaying peak envelope through a soft knee.
 */
#include "platform/core/audio/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/maths/maths.h"

// Gives the factor that lets the envelope fall to 1/e of its level in kReleaseMs.
Limiter::Limiter(int rate)
    : release_(float(maths::Exp(-1000.0 / (double(kReleaseMs) * (rate > 0 ? rate : 44100))))) {}

float Limiter::Curve(float peak) {
    if (peak <= kThreshold) return peak;
    const float knee = kCeiling - kThreshold;
    // With a knee of 3275, a peak of 32766 comes out near 29491 + 3275 x 0.632 = 31561.
    return kThreshold + knee * -maths::Expm1(-(peak - kThreshold) / knee);
}

void Limiter::Process(float* samples, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        float& l = samples[2 * i];
        float& r = samples[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ < 1.0f) envelope_ = 0;   // no denormals in long silences
        // The envelope is never below this frame's peak, so the frame stays under Curve(envelope).
        gain_ = envelope_ > kThreshold ? Curve(envelope_) / envelope_ : 1.0f;
        if (gain_ != 1.0f) {
            l *= gain_;
            r *= gain_;
        }
    }
}
