#include "core/poll_deadline.hpp"

#include <gtest/gtest.h>

using namespace orvanne::runtime;
using namespace std::chrono_literals;

TEST(PollDeadline, WaitsTheWholeTimeLeftRoundedUpToMilliseconds) {
    const auto now = std::chrono::steady_clock::time_point(1h);
    struct Case {
        std::chrono::nanoseconds left;
        int timeout;
    };
    const Case cases[] = {
        {1999499581ns, 2000},  // once cut to 1999 ms, so the read time ended early
        {2000ms, 2000},
        {1ns, 1},              // once 0: given up with time still left
        {999999ns, 1},
        {1000001ns, 2},
        {0ns, 0},
        {-1ns, 0},
        {-5s, 0},
        {std::chrono::hours(24 * 365 * 100), INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(poll_timeout_until(now + c.left, now), c.timeout) << c.left.count() << " ns left";
    }
}
