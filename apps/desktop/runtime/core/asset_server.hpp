#pragma once
#include <string>
#include <string_view>

#include "core/asset_prefetch.hpp"
#include "core/asset_table.hpp"
#include "core/result.hpp"

namespace orvanne::runtime {

/// What the application scheme answers for one request.
struct AssetResponse {
    std::string body;
    std::string mime_type;
};

/// Serves a request path of the application scheme: the path as it is, then with ".html",
/// then with "/index.html", finally "index.html"; the MIME type from the requested path and content.
/// A file that `prefetched` holds is taken from it instead of being decompressed again.
Result<AssetResponse> serve_asset(const AssetProvider& assets, std::string_view url_path,
                                  AssetPrefetch* prefetched = nullptr);

}  // namespace orvanne::runtime
