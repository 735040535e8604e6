#pragma once
#include "core/asset_table.hpp"
#include "core/context.hpp"
#include "core/result.hpp"

namespace orvanne::shell {

/// Builds the application context from the compiled-in configuration, the capability, the
/// facilities' permission data and the asset provider handed in; reads no file.
runtime::Result<runtime::Context> build_generated_context(runtime::AssetProvider assets);

}  // namespace orvanne::shell
