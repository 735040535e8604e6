#pragma once
#include <string_view>

namespace orvanne::runtime {

/// The variable that turns the start-up trace on; without it nothing is written.
inline constexpr const char* kStartTraceVariable = "ORVANNE_TRACE_START";

/// Whether the start-up trace is on (read once).
bool start_trace_enabled();

/// Writes one line "orvanne-start <wall clock ms> <step> <detail>" to standard error while the
/// trace is on. Steps and details are the program's own names (phases, asset paths), never data.
void trace_start(std::string_view step, std::string_view detail = {});

}  // namespace orvanne::runtime
