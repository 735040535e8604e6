#include "core/start_trace.hpp"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orvanne::runtime {

bool start_trace_enabled() {
    static const bool enabled = std::getenv(kStartTraceVariable) != nullptr;
    return enabled;
}

void trace_start(std::string_view step, std::string_view detail) {
    if (!start_trace_enabled()) return;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The wall clock, so that the lines line up with the times of another process.
    const double ms = static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    std::fprintf(stderr, "orvanne-start %.1f %.*s %.*s\n", ms, static_cast<int>(step.size()), step.data(),
                 static_cast<int>(detail.size()), detail.data());
}

}  // namespace orvanne::runtime
