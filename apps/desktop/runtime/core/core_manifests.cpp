/*
 * Builds the permission data of the runtime's own commands from one table of command names.
 * core_manifests first makes the "core" manifest, whose default set points to the default sets of
 * the others, then turns each table row into a manifest of its own through command_manifest. Both
 * steps walk the same table, so a new row shows up in both without further edits.
 */
#include "core/core_manifests.hpp"

#include <string>

namespace orvanne::runtime {

namespace {

// One row of the table. A command belongs in one of the two lists, not both, since core_manifests
// joins them without removing duplicates.
struct FacilityCommands {
    const char* manifest;
    std::vector<std::string> defaults;  // granted by the facility's default set
    std::vector<std::string> others;    // exist, granted only by name
};

// Built anew on each call; core_manifests calls it twice and gets the same rows in the same order.
std::vector<FacilityCommands> facilities() {
    return {
        {"core:app",
         {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
          "version", "framework_version"},
         {"app_hide", "app_show", "default_window_icon", "set_app_theme"}},
        {"core:event", {"emit", "emit_to", "listen", "unlisten"}, {}},
        {"core:image", {"from_bytes", "from_path", "new", "rgba", "size"}, {}},
        {"core:menu",
         {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
          "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
          "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
          "text"},
         {}},
        {"core:path",
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"},
         {}},
        {"core:resources", {"close"}, {}},
        {"core:tray",
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
          "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"},
         {}},
        {"core:webview",
         {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"},
         {"create_webview", "create_webview_window", "print", "set_webview_focus", "set_webview_size",
          "webview_close"}},
        {"core:window",
         {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
          "inner_position", "inner_size", "internal_toggle_maximize", "is_always_on_top", "is_closable",
          "is_decorated", "is_enabled", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized",
          "is_minimizable", "is_minimized", "is_resizable", "is_visible", "monitor_from_point", "outer_position",
          "outer_size", "primary_monitor", "scale_factor", "scene_identifier", "theme", "title"},
         {"close", "create", "destroy", "hide", "maximize", "minimize", "set_focus", "set_min_size", "set_size",
          "set_title", "show", "start_dragging"}},
    };
}

}  // namespace

std::vector<PluginManifest> core_manifests() {
    std::vector<PluginManifest> out;
    PluginManifest core;
    core.name = "core";
    for (const FacilityCommands& facility : facilities()) {
        // "core:app" becomes "core:app:default", so this set holds references to other sets and no
        // command names.
        core.default_set.push_back(std::string(facility.manifest) + ":default");
    }
    out.push_back(std::move(core));
    for (const FacilityCommands& facility : facilities()) {
        // The full list is the defaults followed by the others: core:app has 8 and 4, so
        // command_manifest gets 12 names, 8 of them as defaults. Where the second list is empty,
        // as for core:event, both lists passed are the same.
        std::vector<std::string> all = facility.defaults;
        all.insert(all.end(), facility.others.begin(), facility.others.end());
        out.push_back(command_manifest(facility.manifest, all, facility.defaults));
    }
    return out;
}

}  // namespace orvanne::runtime
