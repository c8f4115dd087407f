#pragma once
// The capture tool's own half of the platform: the session's virtual clock and given answer, an
// offscreen window, and an end that first finishes the output files.
#include <functional>

// EndProgram calls it; it ends the process.
void SetCaptureEnd(std::function<void(int status)> on_end);
