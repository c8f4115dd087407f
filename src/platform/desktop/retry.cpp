/*
 * Tries once at once, then after each gap while the budget allows.
 */
#include "platform/desktop/retry.h"

bool RetryWithin(const std::function<bool()>& attempt, std::chrono::milliseconds budget,
                 std::chrono::milliseconds gap,
                 const std::function<void(std::chrono::milliseconds)>& wait) {
    if (attempt()) return true;
    // A whole gap must fit: 2000 ms by 100 gives 20 waits, 21 attempts.
    for (std::chrono::milliseconds waited{0}; waited + gap <= budget; waited += gap) {
        wait(gap);
        if (attempt()) return true;
    }
    return false;
}
