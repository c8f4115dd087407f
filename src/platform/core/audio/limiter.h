#pragma once
// Keeps the sum of overlapping sound effects off full scale. The gain follows the peak level:
// it drops at once when a louder peak arrives (so no sample can reach full scale) and recovers
// slowly, so it does not pump with every wave. Below the threshold the gain is exactly 1 and the
// samples pass untouched: the loudest effect heard alone never reaches it.
#include <cstddef>

class Limiter {
public:
    // 0.9 of full scale (-0.9 dBFS): the loudest effect alone peaks at 29,327.
    static constexpr float kThreshold = 29491.0f;
    // The output peak approaches this and never passes it, so 32767 and -32768 are never reached.
    static constexpr float kCeiling = 32766.0f;
    static constexpr float kReleaseMs = 250.0f;   // the envelope's decay time constant

    explicit Limiter(int rate = 44100);

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* samples, size_t frames);
    float Gain() const { return gain_; }   // the gain given to the last frame

    // The output peak for an input peak: the identity up to kThreshold, then a knee whose slope
    // starts at 1 and falls off towards kCeiling.
    static float Curve(float peak);

private:
    float release_;        // the envelope's factor per frame
    float envelope_ = 0;   // the peak level, held and decaying
    float gain_ = 1;
};
