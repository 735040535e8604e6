#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvanne::runtime {

/// One embedded file: its URL path and its bytes as one Brotli stream.
struct AssetEntry {
    std::string_view path;
    std::string_view body;
};

/// A bucket's displacement pair in the perfect-hash lookup.
struct AssetDisplacement {
    std::uint32_t d1;
    std::uint32_t d2;
};

/// The static data that the build step generates: entries in slot order, the lookup, the script hashes.
struct AssetData {
    std::span<const AssetEntry> entries;
    std::span<const AssetDisplacement> displacements;
    std::uint32_t seed = 0;
    std::span<const std::string_view> script_hashes;
};

/// The embedded web build, reached through get, iterate and script hashes.
class AssetProvider {
public:
    explicit AssetProvider(AssetData data) : data_(data) {}

    /// The file's uncompressed bytes, or nothing when the table has no entry for the path.
    std::optional<std::string> get(std::string_view path) const;

    /// Every entry of the table, in table order.
    std::span<const AssetEntry> iterate() const { return data_.entries; }

    /// The global script hashes in build order, followed by the page's own (always none).
    std::vector<std::string> script_hashes(std::string_view page_path) const;

private:
    const AssetEntry* find(std::string_view path) const;

    AssetData data_;
};

/// Decompresses one Brotli stream; nothing when the stream is corrupt.
std::optional<std::string> brotli_decompress(std::string_view compressed);

}  // namespace orvanne::runtime
