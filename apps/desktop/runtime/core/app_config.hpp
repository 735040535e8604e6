#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/json.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

/// One window to create, with the window defaults for everything not set.
struct WindowConfig {
    std::string label = "main";
    std::string url = "index.html";
    std::string title;
    double width = 800.0;
    double height = 600.0;
    std::optional<double> min_width, min_height, max_width, max_height, x, y;
    bool create = true;
    bool center = false;
    bool transparent = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool focus = true;
    bool visible = true;
    bool decorations = true;
    bool fullscreen = false;
    bool maximized = false;
    bool always_on_top = false;
    bool drag_drop_enabled = true;
    bool devtools = false;
    std::vector<std::string> window_effects;
};

/// How the page reaches the native side; only the direct form exists.
enum class Pattern { Brownfield };

/// The fixed description of the application, parsed from the configuration compiled into the program.
struct ApplicationConfig {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowConfig> windows;
    std::optional<std::string> csp;
    bool freeze_prototype = false;
    Pattern pattern = Pattern::Brownfield;
    bool asset_protocol = false;
    bool macos_private_api = false;
    bool with_global_object = false;
    std::string frontend_dist;
    std::string dev_url;
    std::vector<std::string> bundle_icons;

    /// Parses the configuration; an unknown or mistyped key is an error naming it.
    static Result<ApplicationConfig> parse(const Json& document);
};

/// Whether a text is an absolute http(s) URL with a host.
bool is_valid_http_url(std::string_view text);

}  // namespace orvanne::runtime
