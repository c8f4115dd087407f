#pragma once
// The capture tool's own halves of the platform: a virtual clock and scripted answers instead of
// the system's, and audio rendered on demand instead of played on devices.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/system.h"

struct CaptureSettings {
    Answer answer = Answer::No;    // the start-up question's answer
    uint32_t clock_start = 0;      // Millisecs() before the first present: seeds the random numbers
    std::function<void(int status)> on_end;   // EndProgram calls it; it ends the process
};
void SetCaptureSettings(CaptureSettings settings);
// Moves the virtual clock to present `presents`: exactly 1000 / 60 ms per present.
void SetCapturePresents(long presents);

