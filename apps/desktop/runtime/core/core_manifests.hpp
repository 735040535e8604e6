#pragma once
#include <vector>

#include "core/access_control.hpp"

namespace orvanne::runtime {

/// The permission data of the runtime's own facilities: "core" and its nine "core:…" manifests.
std::vector<PluginManifest> core_manifests();

}  // namespace orvanne::runtime
