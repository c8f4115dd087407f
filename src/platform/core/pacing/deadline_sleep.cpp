#include "platform/core/pacing/deadline_sleep.h"

#include <thread>

#if defined(_WIN32)
#include <windows.h>
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002   // Windows 10 1803 on; older headers lack it
#endif
#else
#include <cerrno>
#include <time.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// How long before the deadline the sleep ends: enough for the usual lateness of a wake-up (the
// timer's slack and the switch back), small enough that the wait after it costs little.
constexpr auto kWakeEarly = std::chrono::microseconds(300);

#if defined(_WIN32)
// A high-resolution waitable timer where the system has them (Windows 10 1803 on); elsewhere
// the ordinary sleep, at the millisecond resolution SDL asks the system for.
void SleepUntil(Clock::time_point t) {
    static HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                                 TIMER_ALL_ACCESS);
    const auto left = t - Clock::now();
    if (left <= Clock::duration::zero()) return;
    if (timer) {
        LARGE_INTEGER due;
        due.QuadPart = -(LONGLONG)(std::chrono::duration_cast<std::chrono::nanoseconds>(left).count() / 100);
        if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) {
            WaitForSingleObject(timer, INFINITE);
            return;
        }
    }
    std::this_thread::sleep_until(t);
}
#else
// steady_clock is CLOCK_MONOTONIC: one absolute sleep, immune to being woken and put back.
void SleepUntil(Clock::time_point t) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    if (ns <= 0) return;
    timespec at{(time_t)(ns / 1000000000), (long)(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}
#endif

}  // namespace

void SleepUntilDeadline(Clock::time_point deadline) {
    SleepUntil(deadline - kWakeEarly);
    while (Clock::now() < deadline) {
    }
}
