/*
 * Assembles the application's context from data compiled into the program. It parses the
 * configuration and the capability, resolves the capability against the plugin manifests into the
 * access authority, and only then fills the context. A step that fails returns its error before
 * the context is begun.
 */
#include "lib/generated_context.hpp"

#include "core/core_manifests.hpp"
#include "core/dialog_facility.hpp"
#include "core/fs_manifest.hpp"
#include "lib/embedded.hpp"

namespace orvanne::shell {

namespace {

constexpr std::string_view kAuthors = "Orvanne";
constexpr std::string_view kDescription = "Orvanne Notes — prise de notes locale-first en Markdown";
constexpr std::string_view kPackageName = "orvanne-notes-desktop";

}  // namespace

runtime::Result<runtime::Context> build_generated_context(runtime::AssetProvider assets) {
    using namespace runtime;
    // The last argument turns parse exceptions off: malformed text gives a discarded value, so the
    // failure can be returned as a result.
    const Json config_document = Json::parse(application_config_text(), nullptr, false);
    if (config_document.is_discarded()) return fail("the application configuration is not valid JSON");
    auto config = ApplicationConfig::parse(config_document);
    if (!config) return config.error();

    auto version = SemVer::parse(config->version);
    if (!version) return version.error();

    std::vector<PluginManifest> manifests = core_manifests();
    manifests.push_back(dialog_manifest());
    manifests.push_back(fs_manifest());

    const Json capability_document = Json::parse(capability_text(), nullptr, false);
    if (capability_document.is_discarded()) return fail("the capability main-window-access is not valid JSON");
    auto capability = Capability::parse(capability_document);
    if (!capability) return capability.error();
    // The manifests are moved in here, so a further plugin's manifest must be added above.
    auto authority = AccessAuthority::resolve(std::move(manifests), {*capability});
    if (!authority) return authority.error();

    Context context;
    // The product name is copied from the configuration, so this must come before the next line
    // moves the configuration away.
    context.package = PackageInfo{config->product_name, *version, kAuthors, kDescription, kPackageName};
    context.config = std::move(*config);
    context.assets = std::make_unique<AssetProvider>(assets);
    context.default_window_icon = default_window_icon();
    context.pattern = Pattern::Brownfield;
    context.authority = std::move(*authority);
    return context;
}

}  // namespace orvanne::shell
