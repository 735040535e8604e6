/*
 * Turns a request path into a file of the embedded build by trying a fixed series of table paths,
 * asking the prefetch before the table for each.
 */
#include "core/asset_server.hpp"

#include "core/mime.hpp"
#include "core/url_path.hpp"

namespace orvanne::runtime {

namespace {
constexpr std::string_view kPageShell = "index.html";
}

Result<AssetResponse> serve_asset(const AssetProvider& assets, std::string_view url_path, AssetPrefetch* prefetched) {
    if (!url_path.empty() && url_path.back() == '/') url_path.remove_suffix(1);
    // A path that cannot be decoded is used in its raw form.
    std::string path = percent_decode(url_path).value_or(std::string(url_path));
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    if (path.empty()) path = kPageShell;

    // "/docs/" tries "/docs", "/docs.html", "/docs/index.html" and then "/index.html", so the call
    // fails only if the page shell cannot be read either.
    for (const std::string& candidate :
         {"/" + path, "/" + path + ".html", "/" + path + "/index.html", "/" + std::string(kPageShell)}) {
        std::optional<std::string> body = prefetched ? prefetched->take(candidate) : std::nullopt;
        if (!body) body = assets.get(candidate);
        if (body) {
            std::string mime = mime_type_for(path, *body);
            return AssetResponse{std::move(*body), std::move(mime)};
        }
    }
    return fail("asset not found: " + path);
}

}  // namespace orvanne::runtime
