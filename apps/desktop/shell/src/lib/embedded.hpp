#pragma once
#include <string_view>

#include "core/asset_table.hpp"
#include "core/context.hpp"

// Data compiled into the program at build time.

/// The embedded web build (generated from the front-end folder).
orvanne::runtime::AssetData embedded_assets();

/// The default window icon, 32 × 32 RGBA (generated from icons/32x32.png).
orvanne::runtime::RgbaImage default_window_icon();

namespace orvanne::shell {

/// The text of the application configuration file.
std::string_view application_config_text();

/// The text of the capability file main-window-access.json.
std::string_view capability_text();

}  // namespace orvanne::shell
