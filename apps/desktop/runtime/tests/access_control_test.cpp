/*
 * Checks how an access authority is resolved from plugin manifests and capabilities, and what it
 * then admits. Most tests build one through `authority_for`, which grants chosen permissions of a
 * made-up "tools" plugin to chosen windows, and then ask `check` about a command, a window label
 * and whether the page is local. The last tests call `resolve` directly for grants that must fail,
 * and look at the defaults of the core's own commands.
 */
#include "core/access_control.hpp"

#include <gtest/gtest.h>

#include "core/core_manifests.hpp"
#include "support/test_app.hpp"

using namespace orvanne::runtime;

namespace {

// The plugin has three commands, of which only "hammer" is in the default set. The sets name
// permissions without the plugin's prefix, while a capability writes them as "tools:allow-saw".
AccessAuthority authority_for(std::vector<std::string> permissions, std::vector<std::string> windows = {"main"}) {
    PluginManifest tools = command_manifest("tools", {"hammer", "saw", "drill"}, {"hammer"});
    tools.permission_sets["cutting"] = PermissionSet{"cutting", {"allow-saw", "carpentry"}};
    // Resolving "cutting" has to end in spite of the loop and yield both "allow-saw" and, through
    // this set, "allow-hammer".
    tools.permission_sets["carpentry"] = PermissionSet{"carpentry", {"allow-hammer", "cutting"}};  // a cycle
    Capability capability;
    capability.identifier = "test";
    capability.windows = std::move(windows);
    capability.permissions = std::move(permissions);
    // The result is dereferenced unchecked, so callers may pass only permissions that resolve.
    return *AccessAuthority::resolve({tools}, {capability});
}

}  // namespace

TEST(AccessControl, ResolvesDefaultsSetsAndSinglePermissions) {
    EXPECT_EQ(authority_for({"tools:default"}).allowed().size(), 1u);
    EXPECT_TRUE(authority_for({"tools:default"}).check("plugin:tools|hammer", "main", true));
    const AccessAuthority sets = authority_for({"tools:cutting"});
    EXPECT_TRUE(sets.check("plugin:tools|saw", "main", true));
    EXPECT_TRUE(sets.check("plugin:tools|hammer", "main", true));
    // "drill" is in neither set, so following the loop must not widen the grant.
    EXPECT_FALSE(sets.check("plugin:tools|drill", "main", true));
}

TEST(AccessControl, RefusesOtherWindowsRemotePagesAndUngrantedCommandsWithOneText) {
    const AccessAuthority authority = authority_for({"tools:allow-drill"});
    struct Case {
        const char* command;
        const char* window;
        bool local;
        bool admitted;
    };
    // Each refused row departs from the admitted first one in a single respect. "main2" shows that
    // a plain window name is not a prefix match, and "Drill" that letter case counts.
    const Case cases[] = {
        {"plugin:tools|drill", "main", true, true},       {"plugin:tools|drill", "other", true, false},
        {"plugin:tools|drill", "main2", true, false},     {"plugin:tools|drill", "main", false, false},
        {"plugin:tools|hammer", "main", true, false},     {"plugin:tools|Drill", "main", true, false},
        {"plugin:nothing|drill", "main", true, false},
    };
    for (const Case& c : cases) {
        const Status status = authority.check(c.command, c.window, c.local);
        EXPECT_EQ(status.ok(), c.admitted) << c.command << " " << c.window;
        if (!status) {
            // The text is the same for each cause of refusal and varies only with the command.
            EXPECT_EQ(status.error().message, std::string("Command ") + c.command + " not allowed by ACL");
        }
    }
}

TEST(AccessControl, ADenialWinsOverAGrant) {
    const AccessAuthority authority = authority_for({"tools:allow-saw", "tools:deny-saw"});
    EXPECT_FALSE(authority.check("plugin:tools|saw", "main", true));
}

// The pattern replaces the helper's default of "main", so "doc-1" matches and "main" no longer
// does.
TEST(AccessControl, WindowPatternsAreGlobs) {
    const AccessAuthority authority = authority_for({"tools:allow-saw"}, {"doc-*"});
    EXPECT_TRUE(authority.check("plugin:tools|saw", "doc-1", true));
    EXPECT_FALSE(authority.check("plugin:tools|saw", "main", true));
}

TEST(AccessControl, AnUnknownPermissionIsAnError) {
    Capability capability;
    capability.windows = {"main"};
    // First a known plugin without such a command, then a plugin with no manifest at all. Both
    // fail while resolving, before any command is checked.
    capability.permissions = {"tools:allow-chisel"};
    EXPECT_FALSE(AccessAuthority::resolve({command_manifest("tools", {"saw"}, {})}, {capability}));
    capability.permissions = {"garden:default"};
    EXPECT_FALSE(AccessAuthority::resolve({command_manifest("tools", {"saw"}, {})}, {capability}));
}

TEST(AccessControl, TheCoreDefaultsGrantTheFrameworksEverydayCommands) {
    const Context context = orvanne::runtime::testing::test_context();
    const AccessAuthority& authority = context.authority;
    for (const char* command : {"plugin:event|listen", "plugin:event|unlisten", "plugin:resources|close",
                                "plugin:window|title", "plugin:app|version", "plugin:path|join"}) {
        EXPECT_TRUE(authority.check(command, "main", true)) << command;
    }
    // These act on a window or open a dialog, so the defaults leave them out and a capability has
    // to grant them by name.
    for (const char* command : {"plugin:window|close", "plugin:window|set_title", "plugin:dialog|message",
                                "plugin:dialog|confirm", "plugin:dialog|save", "plugin:webview|print"}) {
        EXPECT_FALSE(authority.check(command, "main", true)) << command;
    }
}
