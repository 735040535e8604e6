#pragma once
#include "core/asset_table.hpp"
#include "core/context.hpp"

namespace orvanne::shell {

/// The stack of the thread that builds the application context: 8 MiB.
inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

/// Builds the application context on a thread of its own with an 8 MiB stack and joins it at
/// once. A failure writes its report and ends the process with status 101.
runtime::Context run_context_thread(runtime::AssetProvider assets);

}  // namespace orvanne::shell
