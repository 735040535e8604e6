#pragma once
#include <memory>
#include <vector>

#include "core/facility.hpp"

namespace orvanne::runtime {

/// The framework's own facilities: "app", "event", "window" and "resources".
std::vector<std::unique_ptr<Facility>> core_facilities();

}  // namespace orvanne::runtime
