#pragma once
#include <source_location>
#include <string_view>

namespace orvanne::shell {

/// The exit status of a failed start-up.
inline constexpr int kStartupFailureStatus = 101;

/// Writes a fatal error report of the current thread: its name, the source location, the message.
void write_fatal_report(std::string_view message, std::source_location where = std::source_location::current());

}  // namespace orvanne::shell
