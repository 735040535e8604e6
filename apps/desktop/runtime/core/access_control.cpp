/*
 * Turns capability documents and facility manifests into two command tables, allowed and denied,
 * and answers from them whether a window may run a command. Capability::parse checks one document
 * strictly, AccessAuthority::resolve expands the permission references of the capabilities into
 * grants, and check reads the tables later. Both sides must build the same key,
 * "plugin:<facility>|<command>", or a granted command is refused. A matching denial outranks any
 * allowance, and a command without an entry is refused.
 */
#include "core/access_control.hpp"

#include <algorithm>
#include <functional>
#include <set>

namespace orvanne::runtime {

namespace {

// Commands are spelled with underscores and permission identifiers with hyphens, so "read_dir"
// becomes "read-dir" and its permission "allow-read-dir".
std::string permission_name(std::string_view command) {
    std::string out(command);
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}

// One matching pattern is enough, and a grant without patterns matches no window. A grant with
// local_only false holds for local and other pages alike.
bool grant_matches(const ResolvedCommand& grant, std::string_view window_label, bool local_page) {
    if (grant.local_only && !local_page) return false;
    return std::any_of(grant.windows.begin(), grant.windows.end(),
                       [&](const GlobPattern& p) { return p.matches(window_label); });
}

// All or nothing: one item that is not a string fails the whole list, while an empty list passes.
Result<std::vector<std::string>> text_list(const Json& value, std::string_view key) {
    if (!value.is_array()) return fail("capability: " + std::string(key) + " must be a list of strings");
    std::vector<std::string> out;
    for (const Json& item : value) {
        if (!item.is_string()) return fail("capability: " + std::string(key) + " must be a list of strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Only the outer shape is checked here; the objects' own fields pass through unexamined.
Result<std::vector<Json>> object_list(const Json& value) {
    if (!value.is_array()) return fail("capability: a scope must be a list of objects");
    std::vector<Json> out;
    for (const Json& item : value) {
        if (!item.is_object()) return fail("capability: a scope must be a list of objects");
        out.push_back(item);
    }
    return out;
}

}  // namespace

// A key with a value of the wrong type falls through to the same error as an unknown key, so
// "local": "yes" is refused rather than ignored.
Result<Capability> Capability::parse(const Json& document) {
    if (!document.is_object()) return fail("capability: not an object");
    Capability c;
    for (const auto& [key, value] : document.items()) {
        if (key == "identifier" && value.is_string()) {
            c.identifier = value.get<std::string>();
        } else if (key == "local" && value.is_boolean()) {
            // Without this key the capability keeps its default of true and grants to local pages
            // only.
            c.local = value.get<bool>();
        } else if (key == "windows" || key == "permissions") {
            auto list = text_list(value, key);
            if (!list) return list.error();
            (key == "windows" ? c.windows : c.permissions) = std::move(*list);
        } else if (key == "scopes" && value.is_object()) {
            for (const auto& [facility, lists] : value.items()) {
                if (!lists.is_object()) return fail("capability: scopes." + facility + " must be an object");
                // The facility's entry in c.scopes is created by its first valid list, so an empty
                // object here adds none.
                for (const auto& [kind, entries] : lists.items()) {
                    if (kind != "allow" && kind != "deny") return fail("capability: unknown scope list " + kind);
                    auto objects = object_list(entries);
                    if (!objects) return objects.error();
                    (kind == "allow" ? c.scopes[facility].allow : c.scopes[facility].deny) = std::move(*objects);
                }
            }
        } else {
            return fail("capability: unknown or mistyped key " + key);
        }
    }
    // An empty permission list is accepted, since a capability may carry scopes alone.
    if (c.identifier.empty() || c.windows.empty()) return fail("capability: identifier and windows are required");
    return c;
}

std::string facility_of_manifest(std::string_view manifest) {
    constexpr std::string_view kCore = "core:";
    // The prefix includes the colon, so a manifest named plain "core" keeps its name.
    if (manifest.substr(0, kCore.size()) == kCore) return std::string(manifest.substr(kCore.size()));
    return std::string(manifest);
}

// Each command yields a pair: "read_dir" gives "allow-read-dir" and "deny-read-dir". A default
// command absent from the command list is not noticed here; it fails in resolve as an unknown
// permission once the default set is expanded.
PluginManifest command_manifest(std::string name, const std::vector<std::string>& commands,
                                const std::vector<std::string>& default_commands) {
    PluginManifest manifest;
    manifest.name = std::move(name);
    for (const std::string& command : commands) {
        const std::string allow = "allow-" + permission_name(command);
        const std::string deny = "deny-" + permission_name(command);
        manifest.permissions[allow] = Permission{allow, {command}, {}, {}, {}};
        manifest.permissions[deny] = Permission{deny, {}, {command}, {}, {}};
    }
    for (const std::string& command : default_commands) {
        manifest.default_set.push_back("allow-" + permission_name(command));
    }
    return manifest;
}

Result<AccessAuthority> AccessAuthority::resolve(std::vector<PluginManifest> manifests,
                                                 const std::vector<Capability>& capabilities) {
    AccessAuthority authority;
    for (PluginManifest& manifest : manifests) {
        std::string name = manifest.name;
        // The name is the key for every later lookup, and a later manifest of the same name
        // replaces the earlier one.
        authority.manifests_[name] = std::move(manifest);
    }

    for (const Capability& capability : capabilities) {
        // One grant is built per capability and copied to each command it reaches, so all of them
        // share its windows and locality.
        ResolvedCommand grant;
        grant.local_only = capability.local;
        for (const std::string& window : capability.windows) grant.windows.emplace_back(window);

        // Keys stay in this set for the whole capability. That ends cycles between permission sets
        // and keeps a permission reached twice, say through "fs:default" and directly as
        // "fs:allow-mkdir", from being recorded twice.
        std::set<std::string> visiting;
        std::function<Status(const std::string&, const std::string&)> expand;
        // Expands one reference, relative to the manifest it appears in when it names none itself.
        expand = [&](const std::string& reference, const std::string& context) -> Status {
            std::string manifest_name = context;
            std::string identifier = reference;
            // The last colon separates the parts because manifest names may hold one themselves:
            // "core:app:allow-version" splits into "core:app" and "allow-version".
            const auto colon = reference.rfind(':');
            if (colon != std::string::npos) {
                manifest_name = reference.substr(0, colon);
                identifier = reference.substr(colon + 1);
            }
            const auto manifest = authority.manifests_.find(manifest_name);
            if (manifest == authority.manifests_.end()) return fail("unknown permission " + reference);
            const std::string key = manifest_name + ":" + identifier;
            if (!visiting.insert(key).second) return Done{};
            const PluginManifest& m = manifest->second;
            // Tested before the maps, so a set or permission stored under the name "default" is
            // not reached.
            if (identifier == "default") {
                for (const std::string& member : m.default_set) {
                    // Passing this manifest's name lets a bare member such as "allow-mkdir"
                    // resolve inside its own manifest.
                    if (auto status = expand(member, manifest_name); !status) return status;
                }
                return Done{};
            }
            // A set takes precedence over a single permission with the same identifier.
            if (const auto set = m.permission_sets.find(identifier); set != m.permission_sets.end()) {
                for (const std::string& member : set->second.members) {
                    if (auto status = expand(member, manifest_name); !status) return status;
                }
                return Done{};
            }
            const auto permission = m.permissions.find(identifier);
            if (permission == m.permissions.end()) return fail("unknown permission " + reference);
            // The table key uses the facility, not the manifest name: a command "version" from
            // "core:app" is stored as "plugin:app|version".
            const std::string facility = facility_of_manifest(manifest_name);
            for (const std::string& command : permission->second.allow) {
                authority.allowed_["plugin:" + facility + "|" + command].push_back(grant);
            }
            for (const std::string& command : permission->second.deny) {
                authority.denied_["plugin:" + facility + "|" + command].push_back(grant);
            }
            return Done{};
        };
        for (const std::string& permission : capability.permissions) {
            // The first unresolved reference abandons the whole authority; no partly resolved one
            // is returned.
            if (auto status = expand(permission, ""); !status) return status.error();
        }
        // Scopes from all capabilities are appended per facility in capability order, duplicates
        // included.
        for (const auto& [facility, lists] : capability.scopes) {
            ScopeLists& target = authority.global_scopes_[facility];
            target.allow.insert(target.allow.end(), lists.allow.begin(), lists.allow.end());
            target.deny.insert(target.deny.end(), lists.deny.begin(), lists.deny.end());
        }
    }
    return authority;
}

// Expects the full command text, such as "plugin:fs|mkdir". Denials are searched first, so one
// matching denial refuses the call however many grants allow it; a denial whose windows or
// locality do not match has no effect.
Status AccessAuthority::check(std::string_view command, std::string_view window_label, bool local_page) const {
    const std::string name(command);
    const Error refused = fail("Command " + name + " not allowed by ACL");
    if (const auto denied = denied_.find(name); denied != denied_.end()) {
        for (const auto& grant : denied->second) {
            if (grant_matches(grant, window_label, local_page)) return refused;
        }
    }
    const auto allowed = allowed_.find(name);
    if (allowed == allowed_.end()) return refused;
    for (const auto& grant : allowed->second) {
        if (grant_matches(grant, window_label, local_page)) return Done{};
    }
    return refused;
}

// Returns a copy, so a caller may change the lists without touching the authority.
ScopeLists AccessAuthority::global_scope(std::string_view facility) const {
    const auto found = global_scopes_.find(std::string(facility));
    return found == global_scopes_.end() ? ScopeLists{} : found->second;
}

}  // namespace orvanne::runtime
