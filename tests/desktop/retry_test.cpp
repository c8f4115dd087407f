// Trying again: as often as the budget allows, stopping at the first success.
#include "platform/desktop/retry.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(RetryWithin, StopsAtTheFirstSuccessAndWithinTheBudget) {
    struct Case { int fails; bool ok; int attempts; int waited_ms; };
    const Case cases[] = {
        {0, true, 1, 0},        // at once: no wait
        {3, true, 4, 600},      // a server busy for a moment
        {10, true, 11, 2000},   // the last try the budget allows
        {11, false, 11, 2000},  // still refused: given up after two seconds of waiting
        {1000, false, 11, 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fails);
        int attempts = 0, waited = 0;
        const bool ok = RetryWithin([&] { return ++attempts > c.fails; }, milliseconds(2000), milliseconds(200),
                                    [&](milliseconds gap) { waited += (int)gap.count(); });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(waited, c.waited_ms);
    }
}

}  // namespace
