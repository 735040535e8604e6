#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "core/access_control.hpp"
#include "core/app_config.hpp"
#include "core/asset_table.hpp"
#include "core/semver.hpp"

namespace orvanne::runtime {

/// An RGBA image held where it lies in the program.
struct RgbaImage {
    std::span<const std::uint8_t> rgba;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

/// The package information kept about the program.
struct PackageInfo {
    std::string name;
    SemVer version;
    std::string_view authors;
    std::string_view description;
    std::string_view package_name;
};

/// The application context: everything the framework's build step needs besides the builder.
struct Context {
    ApplicationConfig config;
    std::unique_ptr<AssetProvider> assets;
    RgbaImage default_window_icon;
    PackageInfo package;
    Pattern pattern = Pattern::Brownfield;
    AccessAuthority authority;
};

}  // namespace orvanne::runtime
