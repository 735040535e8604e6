/*
 * Reads the application's configuration from JSON through tables that map each setting's name to a
 * small reader writing into one field. read_object walks the keys of the document, not of the
 * table, so an absent setting keeps its default while an unknown one is an error. Nested objects
 * are read by further calls of read_object, and messages gain their location on the way back up.
 * Rules that span the document, such as required settings, are tested once reading is done.
 */
#include "core/app_config.hpp"

#include <functional>
#include <map>

namespace orvanne::runtime {

namespace {

using Reader = std::function<Status(const Json&)>;

// Reads an object whose every key must have a reader.
Status read_object(const Json& object, std::string_view where, const std::map<std::string, Reader>& readers) {
    if (!object.is_object()) return fail(std::string(where) + " must be an object");
    for (const auto& [key, value] : object.items()) {
        const auto reader = readers.find(key);
        if (reader == readers.end()) return fail("unknown setting " + std::string(where) + "." + key);
        if (auto status = reader->second(value); !status) {
            // Each level adds its own prefix: a number given for devUrl ends as "config.build:
            // build.devUrl: expected a string".
            return fail(std::string(where) + "." + key + ": " + status.error().message);
        }
    }
    return Done{};
}

// The reader keeps a reference to its target, so the field must outlive the table that holds the
// reader. The other reader factories follow the same rule.
Reader text(std::string& out) {
    return [&out](const Json& v) -> Status {
        if (!v.is_string()) return fail("expected a string");
        out = v.get<std::string>();
        return Done{};
    };
}
Reader flag(bool& out) {
    return [&out](const Json& v) -> Status {
        if (!v.is_boolean()) return fail("expected a boolean");
        out = v.get<bool>();
        return Done{};
    };
}
Reader number(double& out) {
    return [&out](const Json& v) -> Status {
        // Integers pass too, so 800 is stored as 800.0. The range is not examined.
        if (!v.is_number()) return fail("expected a number");
        out = v.get<double>();
        return Done{};
    };
}
Reader optional_number(std::optional<double>& out) {
    return [&out](const Json& v) -> Status {
        // Null is refused; a setting is left unset by omitting its key.
        if (!v.is_number()) return fail("expected a number");
        out = v.get<double>();
        return Done{};
    };
}
Reader texts(std::vector<std::string>& out) {
    return [&out](const Json& v) -> Status {
        if (!v.is_array()) return fail("expected a list of strings");
        for (const Json& item : v) {
            if (!item.is_string()) return fail("expected a list of strings");
            // Appends to what the target already holds. Strings read before a bad item stay there,
            // but the error makes the parse drop the whole configuration.
            out.push_back(item.get<std::string>());
        }
        return Done{};
    };
}

Result<WindowConfig> parse_window(const Json& object) {
    // Declared before the table, whose readers refer to its fields. No key is required, so an
    // empty object gives a window with default values.
    WindowConfig w;
    const std::map<std::string, Reader> readers{
        {"label", text(w.label)},
        {"url", text(w.url)},
        {"title", text(w.title)},
        {"width", number(w.width)},
        {"height", number(w.height)},
        {"minWidth", optional_number(w.min_width)},
        {"minHeight", optional_number(w.min_height)},
        {"maxWidth", optional_number(w.max_width)},
        {"maxHeight", optional_number(w.max_height)},
        {"x", optional_number(w.x)},
        {"y", optional_number(w.y)},
        {"create", flag(w.create)},
        {"center", flag(w.center)},
        {"transparent", flag(w.transparent)},
        {"resizable", flag(w.resizable)},
        {"maximizable", flag(w.maximizable)},
        {"minimizable", flag(w.minimizable)},
        {"closable", flag(w.closable)},
        {"focus", flag(w.focus)},
        {"visible", flag(w.visible)},
        {"decorations", flag(w.decorations)},
        {"fullscreen", flag(w.fullscreen)},
        {"maximized", flag(w.maximized)},
        {"alwaysOnTop", flag(w.always_on_top)},
        {"dragDropEnabled", flag(w.drag_drop_enabled)},
        {"devtools", flag(w.devtools)},
        {"windowEffects",
         [&w](const Json& v) { return read_object(v, "windowEffects", {{"effects", texts(w.window_effects)}}); }},
    };
    if (auto status = read_object(object, "window", readers); !status) return status.error();
    return w;
}

}  // namespace

bool is_valid_http_url(std::string_view text) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (text.substr(0, scheme.size()) != scheme) continue;
        const std::string_view rest = text.substr(scheme.size());
        const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        if (host.empty() || host.front() == ':') return false;
        const auto colon = host.rfind(':');
        // A host ending in a bracket, such as "[::1]", is an IPv6 address without a port, so its
        // last colon belongs to the address. In "[::1]:80" the last colon does introduce the port.
        if (colon != std::string_view::npos && host.back() != ']') {
            const std::string_view port = host.substr(colon + 1);
            if (port.empty() || port.size() > 5) return false;
            for (const char c : port) {
                if (c < '0' || c > '9') return false;
            }
        }
        return true;
    }
    return false;
}

Result<ApplicationConfig> ApplicationConfig::parse(const Json& document) {
    ApplicationConfig c;
    const std::map<std::string, Reader> readers{
        {"productName", text(c.product_name)},
        {"version", text(c.version)},
        {"identifier", text(c.identifier)},
        {"build",
         [&c](const Json& v) {
             // Only these two keys are accepted under "build"; another one fails as an unknown
             // setting.
             return read_object(v, "build", {{"frontendDist", text(c.frontend_dist)}, {"devUrl", text(c.dev_url)}});
         }},
        {"bundle", [&c](const Json& v) { return read_object(v, "bundle", {{"icon", texts(c.bundle_icons)}}); }},
        {"app",
         [&c](const Json& v) {
             return read_object(
                 v, "app",
                 {{"windows",
                   [&c](const Json& list) -> Status {
                       if (!list.is_array()) return fail("expected a list of windows");
                       for (const Json& item : list) {
                           // Windows keep the order of the document, which is also the order
                           // App::on_ready creates them in. One bad window fails the whole
                           // configuration.
                           auto window = parse_window(item);
                           if (!window) return window.error();
                           c.windows.push_back(std::move(*window));
                       }
                       return Done{};
                   }},
                  {"security",
                   [&c](const Json& s) {
                       return read_object(
                           s, "security",
                           {{"csp",
                             [&c](const Json& csp) -> Status {
                                 // An explicit null counts as not set and leaves the field at its
                                 // default.
                                 if (csp.is_null()) return Done{};
                                 if (!csp.is_string()) return fail("expected a string or null");
                                 c.csp = csp.get<std::string>();
                                 return Done{};
                             }},
                            {"freezePrototype", flag(c.freeze_prototype)},
                            {"pattern",
                             [](const Json& p) -> Status {
                                 // Compares the JSON value itself, so a value that is not a string
                                 // fails with this same message.
                                 if (p != "brownfield") return fail("only the brownfield pattern exists");
                                 return Done{};
                             }},
                            {"assetProtocol", flag(c.asset_protocol)}});
                   }},
                  {"macOSPrivateApi", flag(c.macos_private_api)},
                  {"withGlobalObject", flag(c.with_global_object)}});
         }},
    };
    if (auto status = read_object(document, "config", readers); !status) return status.error();
    // Tested after reading because read_object does not notice absent keys. A missing setting and
    // an empty string are treated alike, provided the field's default is empty.
    if (c.product_name.empty() || c.identifier.empty() || c.version.empty()) {
        return fail("config: productName, version and identifier are required");
    }
    // An empty devUrl means that none was given and skips the URL test.
    if (!c.dev_url.empty() && !is_valid_http_url(c.dev_url)) return fail("config: invalid devUrl " + c.dev_url);
    return c;
}

}  // namespace orvanne::runtime
