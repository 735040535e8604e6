#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/glob.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

/// One permission of a facility: the commands it allows or denies, with optional scope objects.
struct Permission {
    std::string identifier;
    std::vector<std::string> allow;
    std::vector<std::string> deny;
    std::vector<Json> scope_allow;
    std::vector<Json> scope_deny;
};

/// A named group of permissions or other sets.
struct PermissionSet {
    std::string identifier;
    std::vector<std::string> members;
};

/// The permission data a facility publishes.
struct PluginManifest {
    std::string name;  // "core", "core:app", "fs", …
    std::vector<std::string> default_set;
    std::map<std::string, Permission> permissions;
    std::map<std::string, PermissionSet> permission_sets;
};

/// Scope objects of one facility that bind no single command.
struct ScopeLists {
    std::vector<Json> allow;
    std::vector<Json> deny;
};

/// What the application grants to which windows and pages.
struct Capability {
    std::string identifier;
    std::vector<std::string> windows;
    bool local = true;
    std::vector<std::string> permissions;  // "manifest:identifier", e.g. "core:default", "fs:allow-mkdir"
    std::map<std::string, ScopeLists> scopes;  // facility name → scope objects

    /// Reads a capability file: identifier, windows, local, permissions, scopes.
    static Result<Capability> parse(const Json& document);
};

/// One grant of one command.
struct ResolvedCommand {
    bool local_only = true;
    std::vector<GlobPattern> windows;
};

/// The resolved access-control record: which framework commands each window and page may call.
class AccessAuthority {
public:
    /// Resolves the capabilities against the manifests; an unknown permission or set is an error.
    static Result<AccessAuthority> resolve(std::vector<PluginManifest> manifests,
                                           const std::vector<Capability>& capabilities);

    /// Admits a framework command or gives "Command <name> not allowed by ACL".
    Status check(std::string_view command, std::string_view window_label, bool local_page) const;

    const std::map<std::string, std::vector<ResolvedCommand>>& allowed() const { return allowed_; }
    const std::map<std::string, std::vector<ResolvedCommand>>& denied() const { return denied_; }
    const std::map<std::string, PluginManifest>& manifests() const { return manifests_; }
    /// The scope objects of a facility, or empty lists.
    ScopeLists global_scope(std::string_view facility) const;

private:
    std::map<std::string, PluginManifest> manifests_;
    std::map<std::string, std::vector<ResolvedCommand>> allowed_;
    std::map<std::string, std::vector<ResolvedCommand>> denied_;
    std::map<std::string, ScopeLists> global_scopes_;
};

/// The facility a manifest's commands belong to: "core:app" → "app", "fs" → "fs".
std::string facility_of_manifest(std::string_view manifest);

/// A manifest in the usual shape: "allow-"/"deny-" per command, a default set of allowed commands.
PluginManifest command_manifest(std::string name, const std::vector<std::string>& commands,
                                const std::vector<std::string>& default_commands);

}  // namespace orvanne::runtime
