#pragma once
#include "core/access_control.hpp"

namespace orvanne::runtime {

/// The permission data of the file-system facility ("fs").
PluginManifest fs_manifest();

}  // namespace orvanne::runtime
