#pragma once
// Trying again for a short, bounded time, for what a busy machine can refuse for a moment (an X
// server that turns a new client away while it is swamped).
#include <chrono>
#include <functional>

// Calls `attempt` until it returns true, waiting `gap` between calls, while the waits add up to no
// more than `budget`. True when an attempt succeeded. `wait` does the waiting (a test's counts).
bool RetryWithin(const std::function<bool()>& attempt, std::chrono::milliseconds budget,
                 std::chrono::milliseconds gap,
                 const std::function<void(std::chrono::milliseconds)>& wait);
