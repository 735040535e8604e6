#pragma once
#include <chrono>
#include <climits>

namespace orvanne::runtime {

/// The poll(2) time-out that waits until `until`, seen at `now`: the time left rounded up to
/// whole milliseconds (a deadline is reached, never cut short), 0 once it has passed.
inline int poll_timeout_until(std::chrono::steady_clock::time_point until,
                              std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now()) {
    if (until <= now) return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - now).count();
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

}  // namespace orvanne::runtime
