#pragma once
// Waiting for a frame's deadline with as few wake-ups as the system allows: one absolute
// high-resolution sleep that ends a little early, then a short wait on the clock without giving
// up the processor. A yield loop before the deadline is a dozen context switches a frame, each a
// chance to lose the processor to another process for longer than the frame has left.
#include <chrono>

// Returns at `deadline` or just after it; at once where it has passed.
void SleepUntilDeadline(std::chrono::steady_clock::time_point deadline);
