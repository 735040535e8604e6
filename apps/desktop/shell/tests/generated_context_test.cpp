/*
 * Checks the context compiled into the program: its configuration, package data, command
 * permissions and embedded web files. Most tests read one shared context built on first use; one
 * builds a second and compares the two. The expected values are written out here, so a change to
 * the configuration, the permissions or the version has to be made in these tests as well.
 */
#include "lib/generated_context.hpp"

#include <glib.h>
#include <gtest/gtest.h>

#include "core/asset_server.hpp"
#include "core/base64.hpp"
#include "lib/embedded.hpp"

using namespace orvanne::runtime;
using orvanne::shell::build_generated_context;

namespace {

// Built once, on the first call, and const, so the tests can share it in any order without
// affecting each other.
const Context& context() {
    static const Context built = std::move(*build_generated_context(AssetProvider(embedded_assets())));
    return built;
}

// Gives the form a content security policy uses for a script hash: the digest in base64 after
// "sha256-", inside single quotes. The quotes are part of the text being compared.
std::string sha256_hash_text(const std::string& bytes) {
    GChecksum* checksum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()), static_cast<gssize>(bytes.size()));
    guint8 digest[32];
    // Goes in as the size of the buffer and comes back as the number of bytes written, which is
    // what gets encoded.
    gsize length = sizeof digest;
    g_checksum_get_digest(checksum, digest, &length);
    g_checksum_free(checksum);
    return "'sha256-" + base64_encode(std::string(reinterpret_cast<char*>(digest), length)) + "'";
}

}  // namespace

// The window is checked field by field, and the count of one comes first as an ASSERT because the
// lines after it read windows[0].
TEST(GeneratedContext, HasTheOneMainWindowOfTheConfiguration) {
    const ApplicationConfig& config = context().config;
    EXPECT_EQ(config.product_name, "Orvanne Notes");
    EXPECT_EQ(config.version, "0.8.5");
    ASSERT_EQ(config.windows.size(), 1u);
    const WindowConfig& main = config.windows[0];
    EXPECT_EQ(main.label, "main");
    EXPECT_EQ(main.url, "index.html");
    EXPECT_EQ(main.title, "Orvanne Notes");
    EXPECT_EQ(main.width, 1280.0);
    EXPECT_EQ(main.height, 820.0);
    EXPECT_EQ(main.min_width, 720.0);
    EXPECT_EQ(main.min_height, 480.0);
    EXPECT_TRUE(main.center);
    EXPECT_TRUE(main.transparent);
    EXPECT_FALSE(main.drag_drop_enabled);
    EXPECT_TRUE(main.create && main.resizable && main.visible && main.decorations);
    EXPECT_FALSE(config.csp);
    EXPECT_FALSE(config.with_global_object);
    EXPECT_EQ(config.frontend_dist, "../../../packages/app/dist");
    EXPECT_EQ(config.bundle_icons.size(), 5u);
}

TEST(GeneratedContext, CarriesThePackageInformationAndIcon) {
    EXPECT_EQ(context().package.version, (SemVer{0, 8, 5, "", ""}));
    EXPECT_EQ(context().package.name, "Orvanne Notes");
    EXPECT_EQ(context().package.description, "Orvanne Notes \u2014 prise de notes locale-first en Markdown");
    EXPECT_EQ(context().package.package_name, "orvanne-notes-desktop");
    EXPECT_EQ(context().default_window_icon.width, 32u);
    EXPECT_EQ(context().default_window_icon.height, 32u);
    // 32 × 32 pixels with four bytes each make 4096 bytes.
    EXPECT_EQ(context().default_window_icon.rgba.size(), 4096u);
}

// Pins the permissions from both sides: the totals catch an added or lost command, and the loop
// shows that each one is granted to the window "main" alone and only for local pages. A new
// permission changes the total of 104.
TEST(GeneratedContext, AdmitsExactlyTheHundredAndFourCommandsForTheMainWindowOnly) {
    const AccessAuthority& authority = context().authority;
    EXPECT_EQ(authority.allowed().size(), 104u);
    EXPECT_TRUE(authority.denied().empty());
    EXPECT_EQ(authority.manifests().size(), 12u);
    for (const auto& [command, grants] : authority.allowed()) {
        ASSERT_EQ(grants.size(), 1u) << command;
        // The grant is local only, so the check below with false as its last argument has to fail
        // even for "main".
        EXPECT_TRUE(grants[0].local_only);
        ASSERT_EQ(grants[0].windows.size(), 1u);
        EXPECT_EQ(grants[0].windows[0].text(), "main");
        EXPECT_TRUE(authority.check(command, "main", true)) << command;
        EXPECT_FALSE(authority.check(command, "other", true)) << command;
        EXPECT_FALSE(authority.check(command, "main", false)) << command;
    }
    // Samples by name, since the total alone would not notice one command being swapped for
    // another.
    for (const char* command : {"plugin:fs|mkdir", "plugin:fs|read_dir", "plugin:fs|stat", "plugin:fs|read_text_file",
                                "plugin:fs|write_text_file", "plugin:fs|exists", "plugin:fs|write_file",
                                "plugin:fs|remove", "plugin:fs|watch", "plugin:fs|unwatch", "plugin:fs|open",
                                "plugin:fs|write", "plugin:event|listen", "plugin:event|unlisten",
                                "plugin:resources|close"}) {
        EXPECT_TRUE(authority.allowed().contains(command)) << command;
    }
    // These are refused although their facilities have other commands that are allowed, and the
    // refusal has to carry this exact message.
    for (const char* command : {"plugin:fs|read_file", "plugin:fs|rename", "plugin:fs|copy_file", "plugin:fs|lstat",
                                "plugin:dialog|message", "plugin:dialog|confirm", "plugin:dialog|save"}) {
        EXPECT_EQ(authority.check(command, "main", true).error().message,
                  std::string("Command ") + command + " not allowed by ACL");
    }
    // Two entries are needed: the first covers the folder itself, the second what lies below it.
    // $DOCUMENT is still plain text at this point, not a resolved path.
    const ScopeLists scope = authority.global_scope("fs");
    EXPECT_EQ(scope.allow, (std::vector<Json>{{{"path", "$DOCUMENT/OrvanneNotes"}},
                                              {{"path", "$DOCUMENT/OrvanneNotes/**"}}}));
    EXPECT_TRUE(scope.deny.empty());
}

// Compares the second build with the shared one by window count, identifier and commands. Equal
// sizes plus every command of the first being present in the second mean that the two sets of
// names are the same.
TEST(GeneratedContext, TwoBuildsAreIdentical) {
    auto built = build_generated_context(AssetProvider(embedded_assets()));
    ASSERT_TRUE(built);
    const Context& again = *built;
    EXPECT_EQ(again.config.windows.size(), context().config.windows.size());
    EXPECT_EQ(again.config.identifier, context().config.identifier);
    EXPECT_EQ(again.authority.allowed().size(), context().authority.allowed().size());
    for (const auto& [command, grants] : context().authority.allowed()) {
        EXPECT_TRUE(again.authority.allowed().contains(command));
    }
    // Compares addresses, not contents: both providers have to list the same embedded table and
    // not copies of it.
    EXPECT_EQ(again.assets->iterate().data(), context().assets->iterate().data());
}

// Walks through every embedded file, checks the type it is served with by its ending, and computes
// a fresh hash for each script. The hashes stored for index.html have to be exactly these, with
// none missing and none left over.
TEST(EmbeddedAssets, ServeTheWebBuildWithOneMatchingHashPerScript) {
    const AssetProvider& assets = *context().assets;
    auto shell = serve_asset(assets, "/");
    ASSERT_TRUE(shell);
    EXPECT_EQ(shell->mime_type, "text/html");
    EXPECT_NE(shell->body.find("<div id=\"root\">"), std::string::npos);

    std::vector<std::string> expected;
    for (const AssetEntry& entry : assets.iterate()) {
        auto body = assets.get(entry.path);
        // An ASSERT, because the body is read below to compute the hash.
        ASSERT_TRUE(body) << entry.path;
        const std::string path(entry.path);
        auto served = serve_asset(assets, path);
        ASSERT_TRUE(served);
        if (path.ends_with(".js")) {
            EXPECT_EQ(served->mime_type, "text/javascript") << path;
            expected.push_back(sha256_hash_text(*body));
        } else if (path.ends_with(".css")) {
            EXPECT_EQ(served->mime_type, "text/css") << path;
        } else if (path.ends_with(".woff") || path.ends_with(".woff2")) {
            EXPECT_EQ(served->mime_type, "application/font-woff") << path;
        } else if (path.ends_with(".svg")) {
            EXPECT_EQ(served->mime_type, "image/svg+xml") << path;
        }
    }
    std::vector<std::string> hashes = assets.script_hashes("index.html");
    // Both lists are sorted, so their order does not matter, but a duplicate or an extra hash
    // still fails the comparison.
    std::sort(hashes.begin(), hashes.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(hashes, expected);
    // Two empty lists would also be equal; this makes sure that at least one script was hashed.
    EXPECT_FALSE(expected.empty());
}
